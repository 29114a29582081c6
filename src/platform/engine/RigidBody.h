// A rigid body: the scene object (with the colliders on it and its children) moves as one body of
// the physics world, driven by the simulation when dynamic and only by the logic when kinematic.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class RigidBody : public Component {
  public:
    static constexpr const char* kTypeName = "RigidBody";
    static void describe(TypeBuilder<RigidBody>& t);

    bool isKinematic() const { return isKinematic_; }
    /// A kinematic body keeps still until the logic moves it: switching to kinematic zeroes the
    /// velocity. Switching either way raises no trigger or collision event.
    void setKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on) { freezeRotation_ = on; }
    /// Velocity in the ground plane (x and z; y is carried but not simulated), in units per second.
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v) { velocity_ = v; }
    float mass() const { return mass_; }
    void setMass(float m) { mass_ = m; }
    /// Pushes the body during the next fixed step (x and z).
    void addForce(Vec3 force);

  private:
    friend class PhysicsWorld;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    Vec3 velocity_{};
    float mass_ = 1;
    Vec3 pendingForce_{};  // applied and cleared by the next step
};

}  // namespace haulroad
