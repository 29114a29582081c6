// The canvas's pixels per CSS pixel: capped, stepping down while frames are slow and trying back up
// once they keep to the display's rate, more patiently after each try that failed.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "present/RenderScale.h"

namespace haulroad::present {
namespace {

constexpr double kSlow = 1.0 / 30, kSmooth = 1.0 / 60, kBetween = 1.0 / 52;

// Feeds `windows` whole windows of frames that each take `seconds`.
void run(RenderScale& s, double seconds, int windows) {
    for (int i = 0; i < windows * RenderScale::kWindowFrames; ++i) s.frameTook(seconds);
}

TEST(RenderScaleTest, TheRatioIsTheDevicesAtMostTheCurrentStep) {
    const struct {
        double pinned, device, expected;
    } cases[] = {
        {0, 2.6, 1.5},    // a phone: capped
        {0, 1.0, 1.0},    // a desktop screen: its own
        {0, 0.75, 0.75},  // zoomed out: never more than the device has
        {0, 0, 1.0},      // a device that reports nothing sensible counts as 1
        {0, std::numeric_limits<double>::quiet_NaN(), 1.0},
        {2.6, 2.6, 2.6},                                      // pinned: as asked
        {2.0, 1.0, 1.0},                                      // pinned above the device: the device's
        {9, 4, 4},                                            // pinned far out: clamped, then the device's
        {std::numeric_limits<double>::infinity(), 2.6, 1.5},  // no pin at all
        {-1, 2.6, 1.5},
    };
    for (const auto& c : cases) {
        const RenderScale s(c.pinned);
        EXPECT_DOUBLE_EQ(s.ratio(c.device), c.expected) << "pinned " << c.pinned << ", device " << c.device;
    }
}

TEST(RenderScaleTest, SlowWindowsStepDownToTheLeastAndNoFurther) {
    RenderScale s;
    std::vector<double> seen;
    for (int i = 0; i < 5; ++i) {
        run(s, kSlow, 1);
        seen.push_back(s.ratio(2.6));
    }
    EXPECT_EQ(seen, (std::vector<double>{1.25, 1.0, 1.0, 1.0, 1.0}));
}

TEST(RenderScaleTest, OneLongFrameOrAHalfWindowMovesNothing) {
    RenderScale s;
    s.frameTook(0.1);  // the longest frame the page counts (a stall)
    for (int i = 1; i < RenderScale::kWindowFrames; ++i) s.frameTook(kSmooth);
    EXPECT_EQ(s.step(), 0u);
    for (int i = 0; i < RenderScale::kWindowFrames / 2; ++i) s.frameTook(kSlow);
    EXPECT_EQ(s.step(), 0u) << "half a window is not judged yet";
}

TEST(RenderScaleTest, SmoothWindowsStepUpAfterThePatienceAndAFailedTryDoublesIt) {
    RenderScale s;
    run(s, kSlow, 2);
    ASSERT_EQ(s.step(), 2u);
    run(s, kSmooth, RenderScale::kFirstPatience - 1);
    EXPECT_EQ(s.step(), 2u) << "one smooth window short of the patience";
    run(s, kSmooth, 1);
    EXPECT_EQ(s.step(), 1u) << "a step up is tried";
    run(s, kSlow, 1);
    EXPECT_EQ(s.step(), 2u) << "the try was slow: back down";
    run(s, kSmooth, 2 * RenderScale::kFirstPatience - 1);
    EXPECT_EQ(s.step(), 2u) << "the next try waits twice as long";
    run(s, kSmooth, 1);
    EXPECT_EQ(s.step(), 1u);
    run(s, kSmooth, 2 * RenderScale::kFirstPatience);
    EXPECT_EQ(s.step(), 0u) << "a try that held keeps the patience as it was";
}

TEST(RenderScaleTest, FramesBetweenSmoothAndSlowHoldTheStep) {
    RenderScale s;
    run(s, kSlow, 1);
    run(s, kBetween, 20 * RenderScale::kFirstPatience);
    EXPECT_EQ(s.step(), 1u);
    // A smooth run broken by an in-between window starts counting again.
    run(s, kSmooth, RenderScale::kFirstPatience - 1);
    run(s, kBetween, 1);
    run(s, kSmooth, RenderScale::kFirstPatience - 1);
    EXPECT_EQ(s.step(), 1u);
}

TEST(RenderScaleTest, APinnedRatioNeverAdaptsAndBadTimesAreIgnored) {
    RenderScale pinned(2.6);
    run(pinned, kSlow, 10);
    EXPECT_DOUBLE_EQ(pinned.ratio(2.6), 2.6);

    RenderScale s;
    for (double bad :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        for (int i = 0; i < 3 * RenderScale::kWindowFrames; ++i) s.frameTook(bad);
    EXPECT_EQ(s.step(), 0u);
}

}  // namespace
}  // namespace haulroad::present
