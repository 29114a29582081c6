// Spins an object (a wheel) about its own x axis by a fixed step per frame while the game runs.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class WheelRotation : public Behaviour {
  public:
    static constexpr const char* kTypeName = "WheelRotation";
    static void describe(TypeBuilder<WheelRotation>& t);

    /// The first frame's duration in seconds, taken at start; a value from the scene is replaced.
    float speed = 0;

    /// One turn step: speed x 500 degrees, unless the game stands still.
    void wheelrotate();

    void onStarted() override;
    void onUpdate() override { wheelrotate(); }

  private:
    // The turn of one step, worked out again only when the step's angle changes (bit for bit).
    float stepDegrees_ = 0;
    Quat step_{};
    bool stepKnown_ = false;
};

}  // namespace haulroad
