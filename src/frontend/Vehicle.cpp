// The garage's truck record; see Vehicle.h.
#include "frontend/Vehicle.h"

#include "core/PrefsKeys.h"
#include "core/Wiring.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/PrefsStore.h"
#include "platform/services/Services.h"

namespace haulroad {

// Keeps a truck's price in step with the preferences: reading loads the saved price into the
// record first, setting writes the record and saves it, both under a key made from ID. The field
// _VehiclePrice is also the default for a key not yet saved, so it must hold a sensible price
// before the first load.
void Vehicle::describe(TypeBuilder<Vehicle>& t) {
    t.field("Vehicles", &Vehicle::Vehicles);
    t.field("ID", &Vehicle::ID);
    t.field("_VehiclePrice", &Vehicle::_VehiclePrice, FieldRange::nonNegative());
    t.field("truckName", &Vehicle::truckName);
    t.operation("LoadPrice", &Vehicle::LoadPrice);
    t.operation("SavePrice", &Vehicle::SavePrice);
    t.operation("setVehiclePrice", &Vehicle::setVehiclePrice);
}

std::int32_t Vehicle::VehiclePrice() {
    LoadPrice();
    return _VehiclePrice;
}

void Vehicle::setVehiclePrice(std::int32_t price) {
    _VehiclePrice = price;
    SavePrice();
}

void Vehicle::LoadPrice() {
    if (PrefsStore* store = prefs("LoadPrice"))
        _VehiclePrice = store->getInt(PrefsKeys::VehicleType(ID), _VehiclePrice);
}

// Saves whatever the field holds, so a caller may assign _VehiclePrice itself and then call this,
// as the garage does on a purchase.
void Vehicle::SavePrice() {
    PrefsStore* store = prefs("SavePrice");
    if (!store) return;
    store->setInt(PrefsKeys::VehicleType(ID), _VehiclePrice);
    store->flush();
}

std::int32_t Vehicle::savedPrice() const {
    if (!engine().hasServices()) return _VehiclePrice;
    return engine().services().prefs.getInt(PrefsKeys::VehicleType(ID), _VehiclePrice);
}

PrefsStore* Vehicle::prefs(const char* step) const {
    return wiring::prefs(*this, step);
}

}  // namespace haulroad
