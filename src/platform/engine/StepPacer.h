// How many game steps a shown frame runs. The game advances in fixed steps of 1/60 s whatever the
// display does, so a session plays the same at 30, 60 or 144 frames a second and runs again the
// same from its inputs alone: the real time since the last shown frame is owed to the game, each
// whole step of it runs, and the rest waits for the next frame. What is left over says how far
// between the last two steps the frame is drawn (PoseHistory's blend). A stall (a dragged window,
// a breakpoint) runs at most kMaxSteps and drops the rest, so the game falls behind the clock
// instead of every later frame running more steps to catch up.
#pragma once

namespace haulroad {

class StepPacer {
  public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxSteps = 6;
    /// A frame this close to one step counts as one: a display that refreshes at 60 Hz reports
    /// frames a little shorter and longer by turns, and without this would run 0 and 2 steps by
    /// turns where it means 1 each.
    static constexpr double kSnap = 0.0005;

    struct Plan {
        int steps = 0;
        float blend = 1;  // 0 draws the step before the last, 1 the last
    };

    /// The real seconds since the last shown frame (negative or not finite counts as 0).
    Plan advance(double seconds);
    /// Time owed to the game and not yet stepped, in seconds (under one step).
    double owed() const { return owed_; }

  private:
    double owed_ = 0;
};

}  // namespace haulroad
