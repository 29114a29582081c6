#include "present/SteppedFrames.h"

#include "platform/engine/Engine.h"

namespace haulroad::present {

SteppedFrames::SteppedFrames(Engine& engine) : engine_(engine) {
    engine_.poses().setTracking(true);
}

int SteppedFrames::frame(double seconds, const Calls& calls) {
    const StepPacer::Plan plan = pacer_.advance(seconds);
    engine_.poses().setBlend(plan.blend);
    if (plan.steps == 0) {
        if (calls.redraw) calls.redraw();
        return 0;
    }
    for (int i = 0; i < plan.steps; ++i) {
        // Only the last step of the frame is drawn; the ones before it are the game's alone.
        engine_.setDrawing(i + 1 == plan.steps);
        if (calls.beforeStep) calls.beforeStep(i == 0);
        engine_.runFrame(StepPacer::kStep);
        if (calls.afterStep) calls.afterStep();
    }
    engine_.setDrawing(true);
    return plan.steps;
}

}  // namespace haulroad::present
