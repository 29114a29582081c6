// A collider: a box or a circle in the ground plane (x, z), solid or a trigger volume. Colliders on
// an object with a RigidBody (or under one) move with that body; colliders without one are static.
#pragma once

#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class Collider final : public Component {
  public:
    enum class Shape : std::int32_t { Box = 0, Circle = 1 };
    static constexpr const char* kTypeName = "Collider";
    static void describe(TypeBuilder<Collider>& t);

    void onEnabled() override;
    void onDisabled() override;

    // Every write goes through a setter, so that the physics world refits only the colliders that
    // changed rather than looking at every one in every step.
    Shape shape() const { return shape_; }
    void setShape(Shape s);
    /// The box's full extent along the object's x and z (y is unused), before the object's scale.
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    /// The circle's radius, scaled by the larger of the object's x and z scales.
    float radius() const { return radius_; }
    void setRadius(float r);
    /// The shape's centre in the object's own frame (x and z used).
    Vec3 centre() const { return centre_; }
    void setCentre(Vec3 c);
    /// A trigger volume reports bodies entering and leaving it and stops nothing.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);

    void setBox(Vec3 boxSize);
    void setCircle(float r);

  private:
    friend class PhysicsWorld;
    static constexpr std::size_t kUntracked = ~std::size_t{0};
    void changed();

    Shape shape_ = Shape::Box;
    Vec3 size_{1, 1, 1};
    float radius_ = 0.5f;
    Vec3 centre_{};
    bool isTrigger_ = false;
    // The physics world's bookkeeping: the collider's place in its list of live colliders, and
    // whether the next step's fitting is to look at it.
    std::size_t trackSlot_ = kUntracked;
    bool fitQueued_ = false;
};

}  // namespace haulroad
