// A collider: a box or a circle in the ground plane (x, z), solid or a trigger volume. Colliders on
// an object with a RigidBody (or under one) move with that body; colliders without one are static.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class Collider : public Component {
  public:
    enum class Shape : std::int32_t { Box = 0, Circle = 1 };
    static constexpr const char* kTypeName = "Collider";
    static void describe(TypeBuilder<Collider>& t);

    void onEnabled() override;
    void onDisabled() override;

    Shape shape = Shape::Box;
    /// The box's full extent along the object's x and z (y is unused), before the object's scale.
    Vec3 size{1, 1, 1};
    /// The circle's radius, scaled by the larger of the object's x and z scales.
    float radius = 0.5f;
    /// The shape's centre in the object's own frame (x and z used).
    Vec3 centre{};
    /// A trigger volume reports bodies entering and leaving it and stops nothing.
    bool isTrigger = false;

    void setBox(Vec3 boxSize) {
        shape = Shape::Box;
        size = boxSize;
    }
    void setCircle(float r) {
        shape = Shape::Circle;
        radius = r;
    }
};

}  // namespace haulroad
