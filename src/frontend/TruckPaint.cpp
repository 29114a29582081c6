// The paint of the truck the player drives; see TruckPaint.h.
#include "frontend/TruckPaint.h"

#include <string>

#include "core/PrefsKeys.h"
#include "core/Wiring.h"
#include "frontend/Vehicle.h"
#include "platform/engine/Material.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {

// Chooses the paint for the shared truck material and puts it there, in two free functions that
// the garage also calls when the player goes back. The stored number goes through paintedTruck,
// which turns it into a list position, and then through putPaint, which turns that position into a
// texture. Position 0 is the fallback for a number that names no truck and for a truck not owned.
void TruckPaint::describe(TypeBuilder<TruckPaint>& t) {
    t.field("Vehicles_List", &TruckPaint::Vehicles_List);
    t.field("truckmaterial", &TruckPaint::truckmaterial);
    t.field("trucktextures", &TruckPaint::trucktextures);
    t.operation("Apply", &TruckPaint::Apply);
}

void TruckPaint::onStarted() {
    Apply();
}

void TruckPaint::Apply() {
    PrefsStore* store = wiring::prefs(*this, "the truck's paint");
    if (!store) return;
    putPaint(*this, truckmaterial.get(), trucktextures, paintedTruck(*this, *store, Vehicles_List));
}

// Although the parameters are const, asking the picked truck for VehiclePrice() loads its saved
// price into the record.
std::int32_t paintedTruck(const Behaviour& who, const PrefsStore& store,
                          const std::vector<Ref<Vehicle>>& trucks) {
    const std::int32_t picked = PrefsKeys::VehicleNumber.read(store);
    Vehicle* v = picked >= 0 && static_cast<std::size_t>(picked) < trucks.size()
                     ? trucks[static_cast<std::size_t>(picked)].get()
                     : nullptr;
    if (!v) {
        // A stored 0 stays silent because the fallback is 0 as well. With 3 trucks, a stored 5 is
        // logged and gives 0.
        if (picked != 0)
            who.log(std::string(who.type().name) + " on '" + who.object().name() + "': the stored " +
                    std::string(PrefsKeys::VehicleNumber.name) + " " + std::to_string(picked) +
                    " names no truck of the " + std::to_string(trucks.size()) + "; truck 0's paint is used.");
        return 0;
    }
    // A truck picked but not owned (only a hand-made call lets the play button store one) is not
    // the player's to drive.
    return v->VehiclePrice() <= 0 ? picked : 0;
}

void putPaint(const Behaviour& who, Material* material, const std::vector<std::shared_ptr<Texture>>& textures,
              std::int32_t index) {
    if (!material) {
        wiring::reportMissing(who, "truckmaterial", "the truck's paint");
        return;
    }
    // paintedTruck checks its index against the truck list, not against this one: with 4 trucks
    // and 3 textures, index 3 ends here and the material keeps the texture it had.
    if (index < 0 || static_cast<std::size_t>(index) >= textures.size()) {
        wiring::reportMissing(who, "trucktextures entry " + std::to_string(index), "the truck's paint");
        return;
    }
    material->setMainTexture(textures[static_cast<std::size_t>(index)]);
}

}  // namespace haulroad
