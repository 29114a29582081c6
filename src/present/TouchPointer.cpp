/*
 * Keeps the list of fingers down and at most one pointer among them, and turns each change into
 * the step the UI's pointer takes. Only down() on an empty list sets the pointer, so after a
 * gesture the remaining finger stays None until it lifts.
 */
#include "present/TouchPointer.h"

#include <algorithm>

namespace haulroad::present {

TouchPointer::Step TouchPointer::down(std::int64_t finger) {
    // A repeated down is a move; listing the finger twice would leave an entry behind after up().
    if (std::find(fingers_.begin(), fingers_.end(), finger) != fingers_.end()) return move(finger);
    fingers_.push_back(finger);
    if (fingers_.size() == 1) {
        pointer_ = finger;
        return Step::Press;
    }
    // A second finger: whatever the first one pressed is a gesture's now.
    if (pointer_) {
        pointer_.reset();
        return Step::Leave;
    }
    return Step::None;
}

TouchPointer::Step TouchPointer::move(std::int64_t finger) {
    return pointer_ == finger ? Step::Move : Step::None;
}

TouchPointer::Step TouchPointer::up(std::int64_t finger) {
    const auto it = std::find(fingers_.begin(), fingers_.end(), finger);
    if (it == fingers_.end()) return Step::None;
    fingers_.erase(it);
    if (pointer_ != finger) return Step::None;
    pointer_.reset();
    return Step::Release;
}

TouchPointer::Step TouchPointer::releaseAll() {
    fingers_.clear();
    if (!pointer_) return Step::None;
    pointer_.reset();
    return Step::Leave;
}

}  // namespace haulroad::present
