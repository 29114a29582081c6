// The one "has this time come" rule: sums of frame deltas reach whole seconds on the frame they
// should, although they are a few units in the last place short.
#include "platform/engine/TimeDue.h"

#include <gtest/gtest.h>

namespace haulroad {
namespace {

TEST(TimeDueTest, WaitsEndOnTheFrameTheirLengthNames) {
    // Half a second, the failure delay and the stand freeze: 1/60 s steps fall short of each.
    for (const double seconds : {0.5, 1.0, 2.0, 8.0}) {
        double clock = 0.0;
        double remaining = seconds;
        int frames = 0;
        while (!hasReached(clock, seconds) && frames <= 1000) {
            clock += 1.0 / 60.0;
            remaining -= 1.0 / 60.0;
            ++frames;
        }
        EXPECT_EQ(frames, static_cast<int>(seconds * 60)) << seconds << " s";
        EXPECT_TRUE(isDue(remaining)) << seconds << " s: the countdown ends on the same frame as the clock";
    }
}

TEST(TimeDueTest, ATimeAFractionOfAFrameAwayIsNotDue) {
    EXPECT_FALSE(isDue(1e-6));
    EXPECT_FALSE(hasReached(0.999999, 1.0));
    EXPECT_TRUE(isDue(0.0));
    EXPECT_TRUE(isDue(-0.5)) << "overshooting a wait still ends it";
    EXPECT_TRUE(hasReached(2.0, 1.0));
}

}  // namespace
}  // namespace haulroad
