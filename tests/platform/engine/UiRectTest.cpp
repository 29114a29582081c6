// Where a UI rect lands on the reference canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/UiRect.h"

namespace haulroad {
namespace {

TEST(UiRectTest, AnchorPositionAndSizeGiveTheBoxOnTheCanvas) {
    const struct {
        Vec2 anchor, position, size;
        float x, y, w, h;
    } cases[] = {
        {{0.5f, 0.5f}, {0, 0}, {200, 100}, 540, 310, 200, 100},  // centred
        {{0, 0}, {100, 50}, {200, 100}, 0, 0, 200, 100},         // top-left corner
        {{1, 1}, {-60, -20}, {120, 40}, 1160, 680, 120, 40},     // bottom-right corner
        {{0.5f, 0}, {0, 40}, {0, 0}, 640, 40, 0, 0},             // no size: sized by the window
        {{0.5f, 0.5f}, {0, 0}, {-50, 30}, 640, 345, 0, 30},      // a negative side counts as 0
        {{NAN, 0.5f}, {INFINITY, 0}, {NAN, 20}, 0, 350, 0, 20},  // damaged values count as 0
    };
    for (const auto& c : cases) {
        UiRect r;
        r.anchor = c.anchor;
        r.position = c.position;
        r.size = c.size;
        const UiRect::Box b = r.box();
        EXPECT_FLOAT_EQ(b.x, c.x);
        EXPECT_FLOAT_EQ(b.y, c.y);
        EXPECT_FLOAT_EQ(b.w, c.w);
        EXPECT_FLOAT_EQ(b.h, c.h);
    }
}

}  // namespace
}  // namespace haulroad
