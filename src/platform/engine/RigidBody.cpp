#include "platform/engine/RigidBody.h"

namespace haulroad {

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    t.field("isKinematic", &RigidBody::isKinematic_);
    t.field("freezeRotation", &RigidBody::freezeRotation_);
    t.field("velocity", &RigidBody::velocity_);
    t.field("mass", &RigidBody::mass_, FieldRange::positive());
}

void RigidBody::setKinematic(bool on) {
    // The physics world applies the flag at its next step; the simulation would keep the velocity
    // of a body made kinematic, so a frozen truck would drift on.
    if (on) velocity_ = {};
    isKinematic_ = on;
}

void RigidBody::addForce(Vec3 force) {
    pendingForce_ = pendingForce_ + force;
}

}  // namespace haulroad
