// Which finger presses the UI's buttons: a lone finger's tap and drag do; a second finger makes the
// touch a gesture whose press no button takes, however the fingers lift, until all are up.
#include "present/TouchPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace haulroad::present {
namespace {

using Step = TouchPointer::Step;

// One event fed to the pointer, paired with the step it must answer with. A case is a sequence of
// these, since the right answer depends on the fingers that came before.
struct Change {
    char what;  // 'd' down, 'm' move, 'u' up, 'x' every finger gone
    // Not used for 'x', which concerns all fingers at once.
    std::int64_t finger;
    Step step;  // what the pointer does
};

// Press is answered by exactly one Release or Leave. In a pinch, down 0 gives Press and down 1
// gives Leave; every later event gives None until the last finger is up, so the button never sees
// a Release.
TEST(TouchPointer, ALoneFingerTapsAndASecondOneMakesAGestureNoButtonTakes) {
    const struct {
        const char* what;
        std::vector<Change> changes;
    } cases[] = {
        {"a tap", {{'d', 0, Step::Press}, {'u', 0, Step::Release}}},
        {"a drag",
         {{'d', 4, Step::Press}, {'m', 4, Step::Move}, {'m', 4, Step::Move}, {'u', 4, Step::Release}}},
        {"a pinch whose first finger lifts first",
         {{'d', 0, Step::Press},
          {'d', 1, Step::Leave},
          {'m', 0, Step::None},
          {'u', 0, Step::None},
          {'u', 1, Step::None}}},
        {"a pinch whose second finger lifts first, the first then moving on",
         {{'d', 0, Step::Press},
          {'d', 1, Step::Leave},
          {'u', 1, Step::None},
          {'m', 0, Step::None},
          {'u', 0, Step::None}}},
        {"three fingers",
         {{'d', 0, Step::Press},
          {'d', 1, Step::Leave},
          {'d', 2, Step::None},
          {'u', 0, Step::None},
          {'u', 2, Step::None},
          {'u', 1, Step::None}}},
        {"a new finger while one of a gesture is still down is no tap",
         {{'d', 0, Step::Press},
          {'d', 1, Step::Leave},
          {'u', 0, Step::None},
          {'d', 2, Step::None},
          {'u', 2, Step::None},
          {'u', 1, Step::None}}},
        {"once every finger is up, the next one taps again",
         {{'d', 0, Step::Press},
          {'d', 1, Step::Leave},
          {'u', 0, Step::None},
          {'u', 1, Step::None},
          {'d', 1, Step::Press},
          {'u', 1, Step::Release}}},
        {"a finger that never went down is nobody's", {{'m', 7, Step::None}, {'u', 7, Step::None}}},
        {"a second down of the same finger is a move",
         {{'d', 3, Step::Press}, {'d', 3, Step::Move}, {'u', 3, Step::Release}}},
        {"the focus lost in the middle of a press",
         {{'d', 0, Step::Press}, {'x', 0, Step::Leave}, {'u', 0, Step::None}}},
        {"the focus lost with nothing down",
         {{'x', 0, Step::None}, {'d', 5, Step::Press}, {'u', 5, Step::Release}}},
    };
    for (const auto& c : cases) {
        // A new pointer for each case, so no finger or gesture carries over from the one before.
        TouchPointer p;
        // Both lists are built in full and compared once, so a failure prints the whole sequence
        // and not just its first wrong step.
        std::vector<Step> got, want;
        for (const Change& ch : c.changes) {
            want.push_back(ch.step);
            switch (ch.what) {
                case 'd':
                    got.push_back(p.down(ch.finger));
                    break;
                case 'm':
                    got.push_back(p.move(ch.finger));
                    break;
                case 'u':
                    got.push_back(p.up(ch.finger));
                    break;
                default:
                    got.push_back(p.releaseAll());
                    break;
            }
        }
        EXPECT_EQ(got, want) << c.what;
        // This also holds where an up arrives for a finger that is not down, as after releaseAll:
        // the count stays at 0 and does not wrap below it.
        EXPECT_EQ(p.fingersDown(), 0u) << c.what;
        EXPECT_FALSE(p.gesture()) << c.what;
    }
}

// The gesture cannot be worked out from the number of fingers alone. One finger is down both after
// the first down and after up(0), yet gesture() is false the first time and true the second, so
// the pointer has to remember that a second finger came.
TEST(TouchPointer, AGestureLastsWhileAnyOfItsFingersIsDown) {
    TouchPointer p;
    p.down(0);
    EXPECT_FALSE(p.gesture());
    p.down(1);
    EXPECT_TRUE(p.gesture());
    p.up(0);
    EXPECT_TRUE(p.gesture());
    EXPECT_EQ(p.fingersDown(), 1u);
    // Only the last finger's lift ends the gesture, whichever finger that is.
    p.up(1);
    EXPECT_FALSE(p.gesture());
}

}  // namespace
}  // namespace haulroad::present
