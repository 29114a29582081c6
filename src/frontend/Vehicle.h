// One truck of the garage list: its object, its number in the price key and its price, which is
// saved per truck. A price of 0 (or less) means the player owns the truck.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class PrefsStore;
template <class T>
class TypeBuilder;

/// A record without hooks of its own: the garage and the coin shop read and write it.
class Vehicle : public Component {
  public:
    static constexpr const char* kTypeName = "Vehicle";
    static void describe(TypeBuilder<Vehicle>& t);

    /// The truck's own object; the logic does not read it.
    Ref<SceneObject> Vehicles;
    /// The truck's number in its price key "_VehicleType<ID>".
    std::int32_t ID = 0;
    /// The price in coins as last loaded or set; until a price is saved, the authored one counts.
    std::int32_t _VehiclePrice = 1000;
    /// The truck's name as the garage shows it ("Blue Runner"); the logic does not read it.
    std::string truckName;

    /// Loads the saved price first, so the answer is always the stored one.
    std::int32_t VehiclePrice();
    /// Sets the price and saves it at once.
    void setVehiclePrice(std::int32_t price);

    /// _VehiclePrice = the saved price, or the current one when none is saved.
    void LoadPrice();
    /// Writes _VehiclePrice under the price key and makes it durable on disk at once.
    void SavePrice();

    /// The saved price, or the current one when none is saved, without loading it into the record
    /// (what the presentation is told; the garage's own steps load it).
    std::int32_t savedPrice() const;

  private:
    PrefsStore* prefs(const char* step) const;
};

}  // namespace haulroad
