// The played game's loop, shared by the window and the browser page: each shown frame runs the
// game steps the real time since the last one owes it (StepPacer: whole steps of 1/60 s), draws
// only the last of them, and draws objects between their last two poses by what is left over; a
// frame that owes no step shows the last one again at the new blend. The game's own state then
// moves in whole steps only, so a session is the same at any display rate and can be replayed
// from its inputs.
#pragma once

#include <functional>

#include "platform/engine/StepPacer.h"

namespace haulroad {
class Engine;
}

namespace haulroad::present {

class SteppedFrames {
  public:
    struct Calls {
        /// The input of the step about to run; `first` for the first step of the shown frame,
        /// which gets what happened since the last (presses, movements), later ones what is held.
        std::function<void(bool first)> beforeStep;
        /// Between two steps (the clicks the step's drawing took run here).
        std::function<void()> afterStep;
        /// A shown frame that runs no step: draw the last step again.
        std::function<void()> redraw;
    };

    /// Turns on the engine's pose history, which the drawing reads.
    explicit SteppedFrames(Engine& engine);
    /// One shown frame, `seconds` of real time after the last; returns the steps it ran.
    int frame(double seconds, const Calls& calls);

  private:
    Engine& engine_;
    StepPacer pacer_;
};

}  // namespace haulroad::present
