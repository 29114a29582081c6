// The wheel spin; see WheelRotation.h.
#include "dressing/WheelRotation.h"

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
    object().rotate({1, 0, 0}, speed * 500);
}

}  // namespace haulroad
