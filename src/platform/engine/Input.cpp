#include "platform/engine/Input.h"

#include <cmath>
#include <utility>

namespace haulroad {

Touch Input::touch(int i) const {
    if (i < 0 || i >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(i)];
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(const std::string& name, float value) {
    axes_[name] = std::isfinite(value) ? value : 0.0f;
    fromQueue_ = false;
}

void Input::queueAxis(const std::string& name, float value) {
    queuedAxes_[name] = std::isfinite(value) ? value : 0.0f;
    queued_ = true;
}

bool Input::hasQueuedTouch(std::int32_t fingerId) const {
    for (const Touch& t : queuedTouches_) {
        if (t.fingerId == fingerId) return true;
    }
    return false;
}

void Input::beginFrame() {
    if (queued_) {
        touches_ = std::exchange(queuedTouches_, {});
        axes_ = std::exchange(queuedAxes_, {});
        queued_ = false;
        fromQueue_ = true;
    } else if (fromQueue_) {
        clear();
    }
}

void Input::clear() {
    touches_.clear();
    axes_.clear();
    fromQueue_ = false;
}

}  // namespace haulroad
