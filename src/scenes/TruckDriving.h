// Drives the player's truck on its rigid body from the engine's input axes "Vertical" (throttle
// forward at 1, brake and then reverse at -1) and "Horizontal" (steer right at 1, left at -1):
// the keyboard feeds them in the window, `axis` and `hold` feed them in scenarios. It belongs to
// the scene's content, not to the game's logic: the logic only freezes the truck (kinematic) and
// releases it, and a frozen truck is never moved from here.
//
// A loaded truck's handling, per fixed step: speed along the truck's forward (+z) grows with
// throttle up to `topSpeed` (`reverseSpeed` backwards), falls with the brake and with `drag` when no
// key is held; sideways slip decays at `grip` per second, so the truck follows its nose. The
// steering wheel turns towards the key's lock at `steerResponse` a second and back to the middle at
// `steerReturn`, so a tap turns a little and a held key builds up. At full lock the truck turns
// `steerRate` degrees a second at low speed, narrowing to `highSpeedSteerRate` at `topSpeed`, less
// below `fullSteerSpeed` and not at all when standing, mirrored in reverse: a key held for a
// second at speed changes lanes rather than crossing the road.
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

    float topSpeed = 15;            // metres a second forward
    float reverseSpeed = 4;         // metres a second backward
    float acceleration = 3.2f;      // metres a second, per second, on full throttle
    float braking = 9;              // per second, while the axis opposes the motion
    float drag = 1.5f;              // per second, coasting
    float steerRate = 42;           // degrees a second at full lock, at low speed
    float highSpeedSteerRate = 11;  // degrees a second at full lock, at `topSpeed`
    float fullSteerSpeed = 3;       // metres a second from which steering bites fully
    float steerResponse = 2.2f;     // lock gained per second while a key is held (1 = full lock)
    float steerReturn = 6;          // lock lost per second once it is let go
    float grip = 6;                 // sideways slip decays by this rate, per second

    /// The speed along the truck's forward (negative in reverse), as of the last fixed step.
    float forwardSpeed() const { return forwardSpeed_; }
    /// Where the steering wheel stands: -1 full left lock, 0 straight, 1 full right lock.
    float steering() const { return steering_; }
    /// Degrees a second the truck turns at full lock at `speed` (m/s), the bite at low speed in.
    float fullLockRate(float speed) const;

    void onFixedUpdate() override;

  private:
    float forwardSpeed_ = 0;
    float steering_ = 0;
};

}  // namespace haulroad
