// The orbit camera's companion; see DragCamera.h.
#include "cameras/DragCamera.h"

#include "cameras/CameraMove.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void DragCamera::describe(TypeBuilder<DragCamera>& t) {
    t.field("cm", &DragCamera::cm);
}

void DragCamera::onStarted() {
    startRoutine(Start());
}

Routine DragCamera::Start() {
    // Waiting gives the other objects the first frame to appear before the search by name.
    co_await WaitEndOfFrame{};
    if (!cm) {
        SceneObject* camera = engine().findByName(kOrbitCameraName);
        cm.reset(camera ? camera->component<CameraMove>() : nullptr);
    }
    // Reached with an empty cm both when the named object is missing and when it has no
    // CameraMove.
    if (!cm) {
        log("DragCamera on '" + object().name() + "': no CameraMove on an object named \"" +
            kOrbitCameraName + "\"; DragCamera switched off.");
        setEnabled(false);
    }
}

}  // namespace haulroad
