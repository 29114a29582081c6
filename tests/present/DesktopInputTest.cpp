// Keyboard and mouse into the engine's axes and touch 0.
#include <gtest/gtest.h>

#include "present/DesktopInput.h"

namespace haulroad::present {
namespace {

using Key = DesktopInput::Key;

TEST(DesktopInputTest, KeysSetTheDrivingAxes) {
    const struct {
        std::vector<Key> held;
        float vertical, horizontal;
    } cases[] = {
        {{}, 0, 0},
        {{Key::Up}, 1, 0},
        {{Key::Down}, -1, 0},
        {{Key::Left}, 0, -1},
        {{Key::Right, Key::Up}, 1, 1},
        {{Key::Up, Key::Down}, 0, 0},  // both of a pair cancel out
    };
    for (const auto& c : cases) {
        DesktopInput in;
        Input engineInput;
        for (Key k : c.held) in.keyChanged(k, true);
        in.apply(engineInput, 100);
        EXPECT_EQ(engineInput.axis("Vertical"), c.vertical);
        EXPECT_EQ(engineInput.axis("Horizontal"), c.horizontal);
    }
}

TEST(DesktopInputTest, AKeyReleasedAndFocusLostStopTheTruck) {
    DesktopInput in;
    Input engineInput;
    in.keyChanged(Key::Up, true);
    in.apply(engineInput, 100);
    in.keyChanged(Key::Up, false);
    in.apply(engineInput, 100);
    EXPECT_EQ(engineInput.axis("Vertical"), 0);
    in.keyChanged(Key::Left, true);
    in.releaseAll();
    in.apply(engineInput, 100);
    EXPECT_EQ(engineInput.axis("Horizontal"), 0);
}

TEST(DesktopInputTest, TheLeftButtonIsTouchZeroWithYUp) {
    DesktopInput in;
    Input engineInput;
    in.buttonChanged(true, 10, 30);
    in.apply(engineInput, 100);
    ASSERT_EQ(engineInput.touchCount(), 1);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(engineInput.touch(0).position, (Vec2{10, 70}));

    in.apply(engineInput, 100);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Stationary);

    in.pointerMoved(14, 25, 4, -5);
    in.apply(engineInput, 100);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(engineInput.touch(0).deltaPosition, (Vec2{4, 5}));
    EXPECT_FLOAT_EQ(engineInput.axis("Mouse X"), 0.4f);
    EXPECT_FLOAT_EQ(engineInput.axis("Mouse Y"), 0.5f);

    in.buttonChanged(false, 14, 25);
    in.apply(engineInput, 100);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Ended);
    in.apply(engineInput, 100);
    EXPECT_EQ(engineInput.touchCount(), 0);
    EXPECT_EQ(engineInput.axis("Mouse X"), 0);  // motion counts for one frame only
}

TEST(DesktopInputTest, AClickWithinOneFrameBeginsThenEndsOnTheNext) {
    DesktopInput in;
    Input engineInput;
    in.buttonChanged(true, 5, 5);
    in.buttonChanged(false, 5, 5);
    in.wheel(2);
    in.apply(engineInput, 100);
    ASSERT_EQ(engineInput.touchCount(), 1);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(engineInput.axis("Mouse ScrollWheel"), 0.2f);
    in.apply(engineInput, 100);
    ASSERT_EQ(engineInput.touchCount(), 1);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Ended);
    in.apply(engineInput, 100);
    EXPECT_EQ(engineInput.touchCount(), 0);
}

}  // namespace
}  // namespace haulroad::present
