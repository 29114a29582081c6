// When a wait, a delayed call or a fixed step is due. Game time is a sum of frame deltas, and
// such sums drift by a few units in the last place (sixty steps of 1/60 s are not exactly 1 s);
// every "has this time come" question is asked here, with one slack, so that a 1 s wait ends on
// the 60th frame everywhere and no two places can disagree.
#pragma once

namespace haulroad {

/// How close a time must come to count as reached, in seconds; far below one frame.
inline constexpr double kTimeSlack = 1e-9;

/// A countdown of `remaining` seconds has run out.
constexpr bool isDue(double remaining) {
    return remaining <= kTimeSlack;
}

/// The clock at `now` has reached `target` (both in seconds of the same clock).
constexpr bool hasReached(double now, double target) {
    return now + kTimeSlack >= target;
}

}  // namespace haulroad
