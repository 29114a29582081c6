// Where a UI rect and a grid's cells land inside their parent.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/UiLayout.h"
#include "platform/engine/UiRect.h"

namespace haulroad {
namespace {

// Checks layout arithmetic against boxes worked out by hand. UiRect::place turns corner fractions
// into a box inside a parent, and UiLayout::cells divides an area into equal cells in row order;
// both are told by the caller whether the window is portrait. The box comparisons share this
// helper, which uses EXPECT so that a wrong box reports all four numbers under the name of its
// case.
void expectBox(const UiRect::Box& b, float x, float y, float w, float h, const char* what) {
    EXPECT_FLOAT_EQ(b.x, x) << what;
    EXPECT_FLOAT_EQ(b.y, y) << what;
    EXPECT_FLOAT_EQ(b.w, w) << what;
    EXPECT_FLOAT_EQ(b.h, h) << what;
}

TEST(UiRectTest, CornersAreFractionsOfTheParent) {
    // The origin is not zero, so a forgotten offset shows. The bottom strip starts at x = 100 +
    // 0.25 * 800 = 300 and y = 50 + 0.8 * 400 = 370.
    const UiRect::Box parent{100, 50, 800, 400};
    const struct {
        const char* what;
        Vec2 lo, hi, portraitLo, portraitHi;
        // Width over height, with 0 leaving the area as it is. The square icon has a 400 x 100
        // area, so it becomes 100 x 100 and is centred at x = 100 + (400 - 100) / 2 = 250.
        float aspect;
        bool portrait;
        float x, y, w, h;
    } cases[] = {
        {"fills the parent", {0, 0}, {1, 1}, {}, {}, 0, false, 100, 50, 800, 400},
        {"bottom strip, middle half", {0.25f, 0.8f}, {0.75f, 1}, {}, {}, 0, false, 300, 370, 400, 80},
        {"square icon centred in a wide area", {0, 0}, {0.5f, 0.25f}, {}, {}, 1, false, 250, 50, 100, 100},
        {"tall area keeps a 2:1 aspect by its width", {0, 0}, {0.1f, 1}, {}, {}, 2, false, 100, 230, 80, 40},
        {"portrait corners in portrait",
         {0, 0},
         {0.5f, 0.5f},
         {0, 0.5f},
         {1, 1},
         0,
         true,
         100,
         250,
         800,
         200},
        {"portrait corners ignored in landscape",
         {0, 0},
         {0.5f, 0.5f},
         {0, 0.5f},
         {1, 1},
         0,
         false,
         100,
         50,
         400,
         200},
        {"no portrait corners: the landscape ones", {0, 0}, {0.5f, 0.5f}, {}, {}, 0, true, 100, 50, 400, 200},
        {"inverted corners collapse", {0.5f, 0.5f}, {0.25f, 0.25f}, {}, {}, 0, false, 500, 250, 0, 0},
        {"damaged values count as 0", {NAN, 0}, {INFINITY, 1}, {}, {}, NAN, false, 100, 50, 0, 400},
    };
    // In the damaged row both x fractions become 0, which gives no width, while the valid y
    // fractions still span the full 400. Inverted corners keep the minimum corner's position, 500,
    // 250, with no size.
    for (const auto& c : cases) {
        UiRect r;
        r.anchorMin = c.lo;
        r.anchorMax = c.hi;
        r.portraitMin = c.portraitLo;
        r.portraitMax = c.portraitHi;
        r.aspect = c.aspect;
        expectBox(r.place(parent, c.portrait), c.x, c.y, c.w, c.h, c.what);
    }
}

TEST(UiLayoutTest, CellsFillTheAreaRowByRow) {
    const UiRect::Box area{0, 0, 1000, 500};
    UiLayout grid;
    grid.columns = 3;
    grid.portraitColumns = 2;
    grid.spacing = 0.1f;  // 50 px in a window 500 high

    // Two gaps leave (1000 - 100) / 3 = 300 for each column, and five cells need two rows of (500
    // - 50) / 2 = 225. Index 4 is row 1, column 1, so it starts at 350, 275.
    const auto wide = grid.cells(5, area, 500, false);
    ASSERT_EQ(wide.size(), 5u);
    expectBox(wide[0], 0, 0, 300, 225, "first cell");
    expectBox(wide[2], 700, 0, 300, 225, "end of the first row");
    expectBox(wide[4], 350, 275, 300, 225, "second row, second cell");

    // Columns are (1000 - 50) / 2 = 475 wide and rows (500 - 100) / 3 = 133.33 high.
    const auto tall = grid.cells(5, area, 500, true);  // portrait: two a row, three rows
    expectBox(tall[3], 525, 183.33333f, 475, 133.33333f, "portrait columns");

    grid.rowHeight = 0.1f;  // rows of at most 50 px, stacked from the top
    expectBox(grid.cells(4, area, 500, false)[3], 0, 100, 300, 50, "a short list keeps its rows low");
    // Rows of 0.4 * 500 = 200 would need 3 * 200 + 2 * 50 = 700, more than the area has, so the
    // height is shared out instead.
    grid.rowHeight = 0.4f;  // a long list shares the height as ever
    expectBox(grid.cells(7, area, 500, false)[6], 0, 366.66667f, 300, 133.33333f,
              "a long list fits the area");

    // Zero lifts the limit on row height, so the single row below fills the whole padded height of
    // 300.
    grid.rowHeight = 0;
    grid.padding = 0.2f;  // 100 px inside every side: three cells and two gaps share 800 x 300
    // The width is (800 - 100) / 3 = 233.33, and the second cell starts at 100 + 233.33 + 50 =
    // 383.33.
    expectBox(grid.cells(3, area, 500, false)[1], 383.33333f, 100, 233.33333f, 300, "padding");

    grid.columns = 0;  // a damaged count is clamped, never divided by
    EXPECT_EQ(grid.cells(2, area, 500, false).size(), 2u);
    EXPECT_TRUE(grid.cells(0, area, 500, false).empty());
}

}  // namespace
}  // namespace haulroad
