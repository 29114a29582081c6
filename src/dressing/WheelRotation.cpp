// The wheel spin; see WheelRotation.h.
#include "dressing/WheelRotation.h"

#include "platform/engine/FloatBits.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void WheelRotation::describe(TypeBuilder<WheelRotation>& t) {
    t.field("speed", &WheelRotation::speed);
    t.operation("wheelrotate", &WheelRotation::wheelrotate);
}

void WheelRotation::onStarted() {
    speed = engine().deltaTime();
}

void WheelRotation::wheelrotate() {
    if (engine().timeScale() <= 0.000001f) return;  // paused: the wheels stand with the truck
    // As object().rotate({1, 0, 0}, degrees), without the sine and cosine of the same angle every
    // frame.
    const float degrees = speed * 500;
    if (!stepKnown_ || floatBits(degrees) != floatBits(stepDegrees_)) {
        step_ = Quat::angleAxis(degrees, {1, 0, 0});
        stepDegrees_ = degrees;
        stepKnown_ = true;
    }
    object().setLocalRotation(object().localRotation() * step_);
}

}  // namespace haulroad
