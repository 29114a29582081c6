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
float axisValue(const Input& input, InputAxis axis) {
    const float v = input.axis(axis);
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
    t.field("highSpeedSteerRate", &TruckDriving::highSpeedSteerRate, FieldRange::nonNegative());
    t.field("fullSteerSpeed", &TruckDriving::fullSteerSpeed, FieldRange::nonNegative());
    t.field("steerResponse", &TruckDriving::steerResponse, FieldRange::nonNegative());
    t.field("steerReturn", &TruckDriving::steerReturn, FieldRange::nonNegative());
    t.field("grip", &TruckDriving::grip, FieldRange::nonNegative());
    // For scenarios to read; each step sets them.
    t.field("forwardSpeed", &TruckDriving::forwardSpeed_);
    t.field("steering", &TruckDriving::steering_);
}

float TruckDriving::fullLockRate(float speed) const {
    const float v = std::isfinite(speed) ? std::fabs(speed) : 0;
    const float top = nonNegative(topSpeed);
    const float t = top > 0 ? std::clamp(v / top, 0.0f, 1.0f) : 1.0f;
    const float rate = lerp(nonNegative(steerRate), nonNegative(highSpeedSteerRate), t);
    // Standing, the wheels turn but the truck does not; it bites fully from fullSteerSpeed on.
    const float bite = std::clamp(v / std::max(nonNegative(fullSteerSpeed), 0.01f), 0.0f, 1.0f);
    return rate * bite;
}

void TruckDriving::onFixedUpdate() {
    RigidBody* body = object().component<RigidBody>();
    if (!body) return;  // nothing to drive
    if (body->isKinematic()) {
        forwardSpeed_ = 0;  // frozen: the logic holds the truck; it starts from rest when released
        steering_ = 0;
        return;
    }
    const float dt = static_cast<float>(Engine::kFixedStep);
    static const InputAxis throttleAxis(kThrottleAxis), steeringAxis(kSteeringAxis);
    const float throttle = axisValue(engine().input(), throttleAxis);
    const float steer = axisValue(engine().input(), steeringAxis);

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

    // The wheel follows the key at its own pace: towards the lock while held, back to the middle
    // (faster) once let go or turned the other way.
    const bool towards = steer != 0 && (steering_ == 0 || (steer > 0) == (steering_ > 0));
    const float pace = (towards ? nonNegative(steerResponse) : nonNegative(steerReturn)) * dt;
    const float goal = towards ? steer : 0.0f;
    steering_ = steering_ < goal ? std::min(goal, steering_ + pace) : std::max(goal, steering_ - pace);
    // It turns the other way round when reversing, as a car does.
    const float turn = steering_ * fullLockRate(speed) * dt * (speed < 0 ? -1.0f : 1.0f);
    if (turn != 0) object().rotate({0, 1, 0}, turn, true);

    forward = object().rotation().rotate({0, 0, 1});
    forward.y = 0;
    forward = forward.length() > 1e-5f ? forward.normalized() : Vec3{0, 0, 1};
    const Vec3 newRight{forward.z, 0, -forward.x};
    body->setVelocity(forward * speed + newRight * slip + Vec3{0, v.y, 0});
    forwardSpeed_ = speed;
}

}  // namespace haulroad
