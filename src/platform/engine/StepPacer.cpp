#include "platform/engine/StepPacer.h"

#include <cmath>

namespace haulroad {

StepPacer::Plan StepPacer::advance(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    if (std::fabs(seconds - kStep) < kSnap) seconds = kStep;
    owed_ += seconds;
    Plan plan;
    // The slack forgives the rounding of many added steps (sixty of 1/60 are one second).
    while (owed_ + 1e-9 >= kStep && plan.steps < kMaxSteps) {
        owed_ = owed_ - kStep < 0 ? 0 : owed_ - kStep;
        ++plan.steps;
    }
    if (owed_ + 1e-9 >= kStep) owed_ = 0;  // a stall's backlog is dropped
    plan.blend = static_cast<float>(owed_ / kStep);
    if (plan.blend > 1) plan.blend = 1;
    return plan;
}

}  // namespace haulroad
