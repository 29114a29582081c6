// The paint of the truck the player drives: the gameplay truck wears the paint of the truck last
// picked in the garage ("VehicleNumber") when the player owns it, else the first truck's. The
// trucks draw with one shared material, so a truck only looked at in the garage would otherwise
// stay on it, and after a restart the material starts from its authored paint.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class Material;
class PrefsStore;
class Texture;
class Vehicle;
template <class T>
class TypeBuilder;

class TruckPaint : public Behaviour {
  public:
    static constexpr const char* kTypeName = "TruckPaint";
    static void describe(TypeBuilder<TruckPaint>& t);

    /// The garage's trucks, in the garage's order (the positions "VehicleNumber" counts).
    std::vector<Ref<Vehicle>> Vehicles_List;
    /// The shared truck material that the gameplay truck draws with.
    std::shared_ptr<Material> truckmaterial;
    /// One paint per truck, in the order of Vehicles_List.
    std::vector<std::shared_ptr<Texture>> trucktextures;

    /// Puts the paint of the stored truck (or of truck 0) on the material.
    void Apply();

    void onStarted() override;
};

/// The position in `trucks` whose paint the player's truck wears: the stored "VehicleNumber" when
/// that truck is in the list and owned, else 0. A stored number that names no truck is logged
/// through `who`.
std::int32_t paintedTruck(const Behaviour& who, const PrefsStore& store,
                          const std::vector<Ref<Vehicle>>& trucks);

/// Puts `textures` entry `index` on `material`; a missing material or entry is logged through `who`.
void putPaint(const Behaviour& who, Material* material, const std::vector<std::shared_ptr<Texture>>& textures,
              std::int32_t index);

}  // namespace haulroad
