// The one "has this time come" rule: sums of frame deltas reach whole seconds on the frame they
// should, although they are a few units in the last place short.
#include "platform/engine/TimeDue.h"

#include <gtest/gtest.h>

#include <string>

namespace haulroad {
namespace {

// A wait ends on the frame its length names: sums of 1/60 s steps fall a little short of whole
// lengths, and delays written as floats (0.3f for the orbit camera's start, 0.8f for an ad, 0.1f
// left to a tick after a pause) are a little more than they say.
TEST(TimeDueTest, WaitsEndOnTheFrameTheirLengthNames) {
    struct Case {
        double seconds;
        int frames;
    };
    const Case cases[] = {
        {0.5, 30},   {1.0, 60},   {2.0, 120}, {8.0, 480},      {0.3f, 18}, {0.8f, 48},    {0.1f, 6},
        {2.5f, 150}, {4.5f, 270}, {1.5f, 90}, {1.0 / 60.0, 1}, {0.9f, 54}, {64.0f, 3840},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s");
        double clock = 0.0;
        double remaining = c.seconds;
        int frames = 0;
        while (!hasReached(clock, c.seconds) && frames <= 10000) {
            clock += 1.0 / 60.0;
            remaining -= 1.0 / 60.0;
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_TRUE(isDue(remaining)) << "the countdown ends on the same frame as the clock";
    }
}

TEST(TimeDueTest, ATimeAFractionOfAFrameAwayIsNotDue) {
    EXPECT_FALSE(isDue(1e-3)) << "a sixteenth of a frame";
    EXPECT_FALSE(isDue(1e-4));
    EXPECT_FALSE(hasReached(0.999, 1.0));
    EXPECT_TRUE(isDue(0.0));
    EXPECT_TRUE(isDue(-0.5)) << "overshooting a wait still ends it";
    EXPECT_TRUE(hasReached(2.0, 1.0));
}

}  // namespace
}  // namespace haulroad
