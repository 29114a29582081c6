// Drives the player's truck on its rigid body from the engine's input axes "Vertical" (throttle
// forward at 1, brake and then reverse at -1) and "Horizontal" (steer right at 1, left at -1):
// the keyboard feeds them in the window, `axis` and `hold` feed them in scenarios. It belongs to
// the scene's content, not to the game's logic: the logic only freezes the truck (kinematic) and
// releases it, and a frozen truck is never moved from here.
//
// Arcade handling, per fixed step: speed along the truck's forward (+z) grows with throttle up to
// `topSpeed` (`reverseSpeed` backwards), falls with the brake and with `drag` when no key is held;
// sideways slip decays at `grip` per second, so the truck follows its nose; the truck turns at up
// to `steerRate` degrees a second, less when slow and not at all when standing, mirrored in reverse.
#pragma once

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class TruckDriving : public Behaviour {
  public:
    static constexpr const char* kTypeName = "TruckDriving";
    static constexpr const char* kThrottleAxis = "Vertical";
    static constexpr const char* kSteeringAxis = "Horizontal";
    static void describe(TypeBuilder<TruckDriving>& t);

    float topSpeed = 14;       // metres a second forward
    float reverseSpeed = 5;    // metres a second backward
    float acceleration = 6;    // metres a second, per second, on full throttle
    float braking = 14;        // per second, while the axis opposes the motion
    float drag = 2.5f;         // per second, coasting
    float steerRate = 70;      // degrees a second at full lock and speed
    float fullSteerSpeed = 4;  // metres a second from which steering is at its full rate
    float grip = 8;            // sideways slip decays by this rate, per second

    /// The speed along the truck's forward (negative in reverse), as of the last fixed step.
    float forwardSpeed() const { return forwardSpeed_; }

    void onFixedUpdate() override;

  private:
    float forwardSpeed_ = 0;
};

}  // namespace haulroad
