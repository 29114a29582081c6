/*
 * Switches a component on and off and runs the matching hooks, with live_ keeping enabled and
 * disabled hooks in alternation.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

Engine& Component::engine() const {
    return object_->engine();
}

void Component::notOverridden(FrameHook hook) {
    idleHooks_ |= bit(hook);
    if (type_) type_->idleFrameHooks |= bit(hook);  // every other instance of the class skips it too
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (on == enabled_ || destroyed_) return;
    enabled_ = on;
    // Here only the flag is stored and no hook runs.
    if (!object_->isLive() || !object_->activeInHierarchy()) return;
    if (on) {
        if (!created_) {
            created_ = true;
            onCreated();
        }
        // onCreated() may itself call setEnabled(): it can leave the component off, or already
        // live after off and on, so both flags are tested again.
        if (!live_ && enabled_) {
            live_ = true;
            engine().relist(*this);
            onEnabled();
            if (!started_) engine().queueStart(*this);
        }
    } else if (live_) {
        live_ = false;
        engine().relist(*this);
        onDisabled();
    }
}

}  // namespace haulroad
