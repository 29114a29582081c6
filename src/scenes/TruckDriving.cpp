#include "scenes/TruckDriving.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// Input from a device or a script may be anything: out-of-range or NaN axes count as their limit
// or as released.
float axisValue(const Input& input, const char* name) {
    const float v = input.axis(name);
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -1.0f, 1.0f);
}

float nonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

// Moves `v` towards 0 by `amount`, never past it.
float approachZero(float v, float amount) {
    return v > 0 ? std::max(0.0f, v - amount) : std::min(0.0f, v + amount);
}

}  // namespace

void TruckDriving::describe(TypeBuilder<TruckDriving>& t) {
    t.field("topSpeed", &TruckDriving::topSpeed, FieldRange::nonNegative());
    t.field("reverseSpeed", &TruckDriving::reverseSpeed, FieldRange::nonNegative());
    t.field("acceleration", &TruckDriving::acceleration, FieldRange::nonNegative());
    t.field("braking", &TruckDriving::braking, FieldRange::nonNegative());
    t.field("drag", &TruckDriving::drag, FieldRange::nonNegative());
    t.field("steerRate", &TruckDriving::steerRate, FieldRange::nonNegative());
    t.field("fullSteerSpeed", &TruckDriving::fullSteerSpeed, FieldRange::nonNegative());
    t.field("grip", &TruckDriving::grip, FieldRange::nonNegative());
    t.field("forwardSpeed", &TruckDriving::forwardSpeed_);  // for scenarios to read; each step sets it
}

void TruckDriving::onFixedUpdate() {
    RigidBody* body = object().component<RigidBody>();
    if (!body) return;  // nothing to drive
    if (body->isKinematic()) {
        forwardSpeed_ = 0;  // frozen: the logic holds the truck; it starts from rest when released
        return;
    }
    const float dt = static_cast<float>(Engine::kFixedStep);
    const float throttle = axisValue(engine().input(), kThrottleAxis);
    const float steer = axisValue(engine().input(), kSteeringAxis);

    Vec3 forward = object().rotation().rotate({0, 0, 1});
    forward.y = 0;
    forward = forward.length() > 1e-5f ? forward.normalized() : Vec3{0, 0, 1};
    const Vec3 right{forward.z, 0, -forward.x};
    const Vec3 v = body->velocity();
    float speed = Vec3::dot(v, forward);
    float slip = Vec3::dot(v, right);

    const float top = nonNegative(topSpeed), back = nonNegative(reverseSpeed);
    if (throttle != 0 && (speed == 0 || (throttle > 0) == (speed > 0))) {
        speed += throttle * nonNegative(acceleration) * dt;  // pulling the way it rolls
    } else if (throttle != 0) {
        speed = approachZero(speed, std::fabs(throttle) * nonNegative(braking) * dt);  // braking first
    } else {
        speed = approachZero(speed, nonNegative(drag) * dt);
    }
    speed = std::clamp(speed, -back, top);
    slip *= std::exp(-nonNegative(grip) * dt);

    // Steering bites with speed, and turns the other way round when reversing, as a car does.
    const float bite =
        std::clamp(std::fabs(speed) / std::max(nonNegative(fullSteerSpeed), 0.01f), 0.0f, 1.0f);
    const float turn = steer * nonNegative(steerRate) * bite * dt * (speed < 0 ? -1.0f : 1.0f);
    if (turn != 0) object().rotate({0, 1, 0}, turn, true);

    forward = object().rotation().rotate({0, 0, 1});
    forward.y = 0;
    forward = forward.length() > 1e-5f ? forward.normalized() : Vec3{0, 0, 1};
    const Vec3 newRight{forward.z, 0, -forward.x};
    body->setVelocity(forward * speed + newRight * slip + Vec3{0, v.y, 0});
    forwardSpeed_ = speed;
}

}  // namespace haulroad
