// The immediate-mode UI pass; see ImmediateUi.h.
#include "platform/engine/ImmediateUi.h"

#include <algorithm>
#include <utility>

namespace haulroad {

void ImmediateUi::beginPass() {
    current_.clear();
    inPass_ = true;
    if (backend_) backend_->beginPass();
}

void ImmediateUi::endPass() {
    if (!inPass_) return;
    if (backend_) backend_->endPass();
    inPass_ = false;
    // A press of a button that this pass did not draw has nothing left to press: it is dropped,
    // so that it cannot fire some later time the button comes back.
    std::erase_if(pending_, [&](const std::string& label) {
        return std::none_of(current_.begin(), current_.end(),
                            [&](const ImmediateButton& b) { return b.label == label; });
    });
    last_ = std::move(current_);
    current_.clear();
}

bool ImmediateUi::button(std::string label, float x, float y, float w, float h) {
    if (!inPass_) return false;
    ImmediateButton b{std::move(label), x, y, w, h};
    bool pressed = backend_ && backend_->button(b);
    // A queued press goes to the first button of its label in a pass; a second button of the same
    // label, or a second queued press, waits for a later pass.
    bool firstOfLabel = std::none_of(current_.begin(), current_.end(),
                                     [&](const ImmediateButton& o) { return o.label == b.label; });
    if (firstOfLabel) {
        auto it = std::find(pending_.begin(), pending_.end(), b.label);
        if (it != pending_.end()) {
            pending_.erase(it);
            pressed = true;
        }
    }
    current_.push_back(std::move(b));
    return pressed;
}

void ImmediateUi::pressNext(std::string label) {
    pending_.push_back(std::move(label));
}

bool ImmediateUi::drewLast(const std::string& label) const {
    return std::any_of(last_.begin(), last_.end(),
                       [&](const ImmediateButton& b) { return b.label == label; });
}

}  // namespace haulroad
