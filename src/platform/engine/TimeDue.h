// When a wait, a delayed call or a fixed step is due. Game time is a sum of frame deltas, and
// such sums drift by a few units in the last place (sixty steps of 1/60 s are not exactly 1 s);
// delays are often given as floats, which are off by up to half a unit in their last place (0.3f
// is 0.30000001 s, 0.8f is 0.80000001 s). Every "has this time come" question is asked here, with
// one slack that forgives both, so that a 0.3 s wait ends on the 18th frame and a 1 s wait on the
// 60th everywhere, and no two places can disagree.
#pragma once

namespace haulroad {

/// How close a time must come to count as reached, in seconds: 10 microseconds, far below one
/// frame (16.7 ms at 60 frames a second) and above the rounding of any float delay under 2 minutes
/// (half a unit in the last place is 3.8e-6 s at 100 s).
inline constexpr double kTimeSlack = 1e-5;

/// A countdown of `remaining` seconds has run out.
constexpr bool isDue(double remaining) {
    return remaining <= kTimeSlack;
}

/// The clock at `now` has reached `target` (both in seconds of the same clock).
constexpr bool hasReached(double now, double target) {
    return now + kTimeSlack >= target;
}

}  // namespace haulroad
