/*
 * Publishes two named operations that set the owning object's active state outright, not toggling
 * it, so repeats ask for the same state.
 */
#include "platform/engine/ObjectSwitch.h"

#include "platform/engine/SceneObject.h"

namespace haulroad {

void ObjectSwitch::describe(TypeBuilder<ObjectSwitch>& t) {
    t.operation("Show", &ObjectSwitch::Show);
    t.operation("Hide", &ObjectSwitch::Hide);
}

void ObjectSwitch::Show() {
    object().setActive(true);
}

void ObjectSwitch::Hide() {
    object().setActive(false);
}

}  // namespace haulroad
