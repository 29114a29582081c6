// The showroom turning camera; see RotateCamers.h.
#include "cameras/RotateCamers.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void RotateCamers::describe(TypeBuilder<RotateCamers>& t) {
    t.field("x", &RotateCamers::x);
    t.field("y", &RotateCamers::y);
    t.field("cameraRotateSpeed", &RotateCamers::cameraRotateSpeed);
    t.field("VehicleModels", &RotateCamers::VehicleModels);
    t.field("flag", &RotateCamers::flag);
}

void RotateCamers::onUpdate() {
    const Input& input = engine().input();
    const float dt = engine().deltaTime();
    Camera* lens = Camera::findMain(engine());
    // Two or more fingers count as no touch, so the camera eases back to its idle turn.
    if (input.touchCount() == 1) {
        const Touch t = input.touch(0);
        // A finger that is down but still (or just pressed or lifted) keeps the last speed.
        if (t.phase == TouchPhase::Moved) {
            // The limit caps the speed aimed at: with cameraRotateSpeed 5 it is at most 10 degrees
            // per frame either way. From rest, a 4 pixel drag at dt 0.02 gives 10 x 0.06 = 0.6.
            const float dx = std::clamp(t.deltaPosition.x, -2.0f, 2.0f);
            x = lerp(x, dx * cameraRotateSpeed, clamp01(dt * 3));
            if (lens) lens->fieldOfView = lerp(std::clamp(lens->fieldOfView, 50.0f, 60.0f), 50, clamp01(dt));
        }
    } else {
        x = lerp(x, cameraRotateSpeed * 0.02f, clamp01(dt * 3));
        if (lens) lens->fieldOfView = lerp(lens->fieldOfView, 60, clamp01(dt));
    }
    SceneObject* centre = VehicleModels.get();
    if (!centre) {
        // The flag is never cleared, so the message appears once per component and not on every
        // frame.
        if (!reportedNoCentre_)
            log("RotateCamers on '" + object().name() +
                "': VehicleModels is missing; the camera does not turn.");
        reportedNoCentre_ = true;
        return;
    }
    // x is applied as it is, without dt, so the turn per second depends on the frame rate; dt only
    // sets how fast x changes.
    object().rotateAround(centre->position(), {0, 1, 0}, x);
}

}  // namespace haulroad
