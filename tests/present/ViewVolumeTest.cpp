// Which draws the renderer skips: balls outside the view or beyond the fog's end, and the ball
// around a scaled, moved part.
#include "present/ViewVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace haulroad::present {
namespace {

// An eye 2 m up at the origin looking along +z with a 60 degree view, 16:9; the fog ends at 100 m.
ViewVolume view() {
    const Mat4 vp =
        Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 600) * Mat4::lookAt({0, 2, 0}, {0, 2, 10}, {0, 1, 0});
    return ViewVolume(vp, 100);
}

TEST(ViewVolumeTest, BallsInsideOrTouchingTheViewAreSeenAndOthersNot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Bounds ball;
        bool seen;
    };
    const Case cases[] = {
        {"straight ahead", {{0, 2, 20}, 1}, true},
        {"behind the eye", {{0, 2, -20}, 1}, false},
        {"behind, but reaching past the eye", {{0, 2, -2}, 3}, true},
        {"far out to the side", {{80, 2, 20}, 1}, false},
        {"out to the side, straddling the edge of the view", {{23, 2, 20}, 4}, true},
        {"high above the view", {{0, 60, 20}, 1}, false},
        {"beyond the fog's end", {{0, 2, 130}, 5}, false},
        {"beyond the fog's end, reaching into it", {{0, 2, 104}, 5}, true},
        {"a radius that is not a number", {{0, 2, -50}, nan}, true},
        {"a centre that is not a number", {{nan, 2, -50}, 1}, true},
    };
    const ViewVolume v = view();
    for (const Case& c : cases) EXPECT_EQ(v.sees(c.ball), c.seen) << c.what;
}

TEST(ViewVolumeTest, APartsBallMovesWithItsModelAndGrowsByItsLargestScale) {
    const Mat4 model = Mat4::trs({10, 0, 5}, Quat::fromEuler({0, 90, 0}), {1, 2, 3});
    const Bounds b = ViewVolume::around(model, {1, 0, 0}, 0.5f);
    // Turned a quarter about y, the part's +x points along -z in the world.
    EXPECT_NEAR(b.centre.x, 10, 1e-4);
    EXPECT_NEAR(b.centre.z, 5 - 1, 1e-4);
    EXPECT_NEAR(b.radius, 1.5f, 1e-5);
}

}  // namespace
}  // namespace haulroad::present
