#include "present/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace haulroad::present {

RenderScale::RenderScale(double pinned) {
    // A ratio that is no number or absurd is no pin: the page adapts as usual.
    if (std::isfinite(pinned) && pinned > 0) pinned_ = std::clamp(pinned, 0.25, 4.0);
}

void RenderScale::frameTook(double seconds) {
    if (pinned() || !std::isfinite(seconds) || seconds < 0) return;
    seconds_ += seconds;
    if (++frames_ < kWindowFrames) return;
    judge(seconds_ / frames_);
    frames_ = 0;
    seconds_ = 0;
}

void RenderScale::judge(double meanSeconds) {
    const bool tried = tryingUp_;
    tryingUp_ = false;
    if (meanSeconds > kSlowSeconds) {
        smoothWindows_ = 0;
        // A step up that turned out slow: the next try waits longer.
        if (tried) patience_ = std::min(patience_ * 2, kMostPatience);
        if (step_ + 1 < kSteps.size()) ++step_;
        return;
    }
    if (meanSeconds >= kSmoothSeconds || step_ == 0) {
        smoothWindows_ = 0;
        return;
    }
    if (++smoothWindows_ < patience_) return;
    smoothWindows_ = 0;
    --step_;
    tryingUp_ = true;
}

double RenderScale::ratio(double deviceRatio) const {
    if (!std::isfinite(deviceRatio) || deviceRatio <= 0) deviceRatio = 1;
    return std::min(deviceRatio, pinned() ? pinned_ : kSteps[step_]);
}

}  // namespace haulroad::present
