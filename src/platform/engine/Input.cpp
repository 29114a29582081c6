#include "platform/engine/Input.h"

#include <cmath>

namespace haulroad {

Touch Input::touch(int i) const {
    if (i < 0 || i >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(i)];
}

float Input::axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(const std::string& name, float value) {
    axes_[name] = std::isfinite(value) ? value : 0.0f;
}

void Input::clear() {
    touches_.clear();
    axes_.clear();
}

}  // namespace haulroad
