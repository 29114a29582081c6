// The contact probe.
#include "app/ContactProbe.h"

#include "platform/engine/SceneObject.h"

namespace haulroad::app {

// Watches one object for one kind of contact with one counterpart; arming again reuses the probe
// and clears its result, and note() latches the first match.
ContactProbe& ContactProbe::arm(SceneObject& object, Kind kind, const SceneObject& counterpart) {
    ContactProbe* probe = object.component<ContactProbe>();
    if (!probe) probe = object.addComponent<ContactProbe>();
    probe->kind_ = kind;
    probe->counterpart_ = &counterpart;
    probe->seen_ = false;
    probe->setEnabled(true);
    return *probe;
}

void ContactProbe::note(Kind kind, const Collider& other) {
    if (kind != kind_ || seen_) return;
    // Climbs the parents, so touching a child collider of the counterpart counts too.
    for (const SceneObject* o = &other.object(); o; o = o->parent()) {
        if (o == counterpart_) {
            seen_ = true;
            return;
        }
    }
}

}  // namespace haulroad::app
