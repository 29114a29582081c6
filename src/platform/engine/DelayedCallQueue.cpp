#include "platform/engine/DelayedCallQueue.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/TimeDue.h"

namespace haulroad {
void DelayedCallQueue::schedule(Component& target, std::string operation, double delaySeconds) {
    calls_.push_back({target.weak_from_this(), std::move(operation), std::max(0.0, delaySeconds), false});
}

void DelayedCallQueue::cancel(const Component& target, const std::string& operation) {
    for (auto& c : calls_) {
        if (c.operation == operation && c.target.lock().get() == &target) c.cancelled = true;
    }
}

void DelayedCallQueue::cancelAllOf(const Component& target) {
    for (auto& c : calls_) {
        if (c.target.lock().get() == &target) c.cancelled = true;
    }
}

bool DelayedCallQueue::isPending(const Component& target, const std::string& operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.operation == operation && c.target.lock().get() == &target;
    });
}

std::size_t DelayedCallQueue::count() const {
    return static_cast<std::size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](auto& c) { return !c.cancelled; }));
}

void DelayedCallQueue::advanceTime(double scaledSeconds) {
    for (auto& c : calls_) c.remaining -= scaledSeconds;
}

void DelayedCallQueue::runDue(const std::function<void(Component&, const std::string&)>& invoke) {
    // Only the calls queued before this pass: one scheduled by a call that runs now lands past `n`
    // and waits for a later frame, even with a delay of 0.
    const std::size_t n = calls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || !isDue(calls_[i].remaining)) continue;
        calls_[i].cancelled = true;  // spent
        auto target = calls_[i].target.lock();
        std::string op = calls_[i].operation;  // the vector may grow during the call
        if (target && !target->isDestroyed()) invoke(*target, op);
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || c.target.expired(); });
}

}  // namespace haulroad
