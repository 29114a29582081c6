/*
 * Finds the main camera by its tag, passing over disabled ones, so enabling another tagged camera
 * can change which is main.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"

namespace haulroad {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView, FieldRange::between(1, 179));
}

Camera* Camera::findMain(const Engine& engine) {
    for (Camera* c : engine.findObjectsOfType<Camera>()) {
        if (c->enabled() && c->object().tag() == kMainCameraTag) return c;
    }
    return nullptr;
}

}  // namespace haulroad
