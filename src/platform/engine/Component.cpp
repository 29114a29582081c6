#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace haulroad {

Engine& Component::engine() const {
    return object_->engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (on == enabled_ || destroyed_) return;
    enabled_ = on;
    if (!object_->isLive() || !object_->activeInHierarchy()) return;
    if (on) {
        if (!created_) {
            created_ = true;
            onCreated();
        }
        if (!live_ && enabled_) {
            live_ = true;
            onEnabled();
            if (!started_) engine().queueStart(*this);
        }
    } else if (live_) {
        live_ = false;
        onDisabled();
    }
}

}  // namespace haulroad
