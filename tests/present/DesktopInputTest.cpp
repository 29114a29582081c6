// Keyboard and mouse into the engine's axes and touch 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "present/DesktopInput.h"

namespace haulroad::present {
namespace {

TEST(DesktopInputTest, KeysSetTheAxesTheyAreBoundTo) {
    // The shipped bindings, and a file of a designer's own: Space is the throttle, J and L steer.
    InputAxes own;
    // After the axis name come the keys that push it to 1 and then those that push it to -1. So
    // Space gives Vertical 1, and J gives Horizontal -1.
    own.axes = {{"Vertical", {"Space"}, {"Left Shift"}, {}, {}}, {"Horizontal", {"L"}, {"J"}, {}, {}}};
    const struct {
        const char* what;
        const InputAxes* bindings;  // nullptr: the shipped ones
        std::vector<std::string> held;
        float vertical, horizontal;
    } cases[] = {
        {"nothing held", nullptr, {}, 0, 0},
        {"up", nullptr, {"Up"}, 1, 0},
        {"W as up", nullptr, {"W"}, 1, 0},
        {"down", nullptr, {"Down"}, -1, 0},
        {"left", nullptr, {"Left"}, 0, -1},
        {"right and up", nullptr, {"Right", "Up"}, 1, 1},
        {"both of a pair cancel out", nullptr, {"Up", "Down"}, 0, 0},
        {"two keys of one side count once", nullptr, {"Up", "W"}, 1, 0},
        {"a key bound to nothing", nullptr, {"Space"}, 0, 0},
        {"the file's throttle", &own, {"Space"}, 1, 0},
        {"the file's left", &own, {"J"}, 0, -1},
        {"a key the file no longer binds", &own, {"Up", "Left"}, 0, 0},
    };
    for (const auto& c : cases) {
        DesktopInput in;
        // Without this call the input keeps the shipped bindings, which the cases with a null
        // pointer rely on.
        if (c.bindings) in.setBindings(*c.bindings);
        Input engineInput;
        // Key changes only alter what is held; the axes are worked out in apply from all the held
        // keys. Up and Down together give 1 - 1 = 0, while Up and W are on the same side and give
        // 1, not 2.
        for (const std::string& k : c.held) in.keyChanged(k, true);
        in.apply(engineInput, 100, 100);
        // An exact comparison is right here: a key takes its axis to the full value in a single
        // apply, with no ramp on the way.
        EXPECT_EQ(engineInput.axis("Vertical"), c.vertical) << c.what;
        EXPECT_EQ(engineInput.axis("Horizontal"), c.horizontal) << c.what;
    }
}

TEST(DesktopInputTest, APositiveKeyPushesItsAxis) {
    DesktopInput in;
    EXPECT_EQ(in.axesPushedBy("W"), std::vector<std::string>{"Vertical"});
    EXPECT_EQ(in.axesPushedBy("D"), std::vector<std::string>{"Horizontal"});
    // S is bound to the negative side of Vertical, so it feeds an axis without pushing one. The
    // two questions have to be kept apart.
    EXPECT_TRUE(in.axesPushedBy("S").empty()) << "the brake presses nothing";
    EXPECT_TRUE(in.feedsAnAxis("S"));
    EXPECT_FALSE(in.feedsAnAxis("F5"));
    InputAxes own;
    own.axes = {{"Vertical", {"Space"}, {}, {}, {}}};
    // New bindings replace the old ones as a whole, so W, which the new list doesn't name, must
    // push nothing afterwards.
    in.setBindings(own);
    EXPECT_EQ(in.axesPushedBy("Space"), std::vector<std::string>{"Vertical"});
    EXPECT_TRUE(in.axesPushedBy("W").empty());
}

TEST(DesktopInputTest, AKeyReleasedAndFocusLostStopTheTruck) {
    DesktopInput in;
    Input engineInput;
    in.keyChanged("Up", true);
    // Applied once with the key down, so that the 0 below is a return from full throttle and not
    // just the starting value.
    in.apply(engineInput, 100, 100);
    in.keyChanged("Up", false);
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.axis("Vertical"), 0);
    in.keyChanged("Left", true);
    // Lets go of every key without a release event for each, which the window may not get once it
    // has lost the focus.
    in.releaseAll();
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.axis("Horizontal"), 0);
}

// What the keys and the focus ask of the screen's buttons (pressBoundButtons): the throttle's
// first press once per press, never its repeats, another key or a release; a lost focus asks for
// the pause once.
TEST(DesktopInputTest, TheThrottlesFirstPressAndALostFocusAreTakenOnce) {
    using Step = std::function<void(DesktopInput&)>;
    // Presses wait until they are taken, and an axis is listed once however often it was pushed:
    // down, up and down again before a frame still gives one Vertical. The last case shows that
    // losing the focus lets the key go but doesn't withdraw a press already made.
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> pushed;
        bool pause;
    } cases[] = {
        {"a throttle press", {[](DesktopInput& in) { in.keyChanged("Up", true); }}, {"Vertical"}, false},
        {"held with repeats",
         {[](DesktopInput& in) { in.keyChanged("Up", true); },
          [](DesktopInput& in) { in.keyChanged("Up", true); }},
         {"Vertical"},
         false},
        {"pressed twice before a frame",
         {[](DesktopInput& in) { in.keyChanged("Up", true); },
          [](DesktopInput& in) { in.keyChanged("Up", false); },
          [](DesktopInput& in) { in.keyChanged("Up", true); }},
         {"Vertical"},
         false},
        {"reverse and steering",
         {[](DesktopInput& in) { in.keyChanged("Down", true); },
          [](DesktopInput& in) { in.keyChanged("Left", true); }},
         {},
         false},
        {"a release", {[](DesktopInput& in) { in.keyChanged("Up", false); }}, {}, false},
        {"both throttle keys",
         {[](DesktopInput& in) { in.keyChanged("Up", true); },
          [](DesktopInput& in) { in.keyChanged("W", true); }},
         {"Vertical"},
         false},
        {"the focus lost", {[](DesktopInput& in) { in.focusLost(); }}, {}, true},
        {"released by a lost focus, then pressed",
         {[](DesktopInput& in) { in.keyChanged("Up", true); }, [](DesktopInput& in) { in.focusLost(); }},
         {"Vertical"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopInput in;
        for (const Step& step : c.steps) step(in);
        // Taking the presses also empties them, which the second take below confirms.
        const GamepadInput::Presses first = in.takePresses();
        EXPECT_EQ(first.pushed, c.pushed);
        EXPECT_EQ(in.takeFocusLost(), c.pause);
        // A lost focus is told by takeFocusLost alone. The pause and drive flags of the shared
        // struct stay false, as they belong to the gamepad's buttons.
        EXPECT_FALSE(first.pause) << "no gamepad asked";
        EXPECT_FALSE(first.drive);
        const GamepadInput::Presses again = in.takePresses();
        EXPECT_TRUE(again.pushed.empty()) << "taken twice";
        EXPECT_FALSE(in.takeFocusLost()) << "taken twice";
    }
    // Held on, the key pushes nothing more; let go and pressed again, it pushes again.
    DesktopInput in;
    // Taking the presses must not forget that the key is held. If it did, the repeat that follows
    // would count as a new press and push the button again.
    in.keyChanged("Up", true);
    in.takePresses();
    in.keyChanged("Up", true);
    EXPECT_TRUE(in.takePresses().pushed.empty());
    in.keyChanged("Up", false);
    in.keyChanged("Up", true);
    EXPECT_EQ(in.takePresses().pushed, std::vector<std::string>{"Vertical"});
}

TEST(DesktopInputTest, TheLeftButtonIsTouchZeroWithYUp) {
    DesktopInput in;
    Input engineInput;
    // The window counts y from the top and the touch from the bottom: 30 down in a window 100 high
    // is 100 - 30 = 70.
    in.buttonChanged(true, 10, 30);
    in.apply(engineInput, 100, 100);
    ASSERT_EQ(engineInput.touchCount(), 1);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(engineInput.touch(0).position, (Vec2{10, 70}));

    // The button is still down and nothing has moved since the last frame, so the touch goes from
    // Began to Stationary.
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Stationary);

    // The last two arguments are the motion. Its y is turned round like the position, so 5 pixels
    // up, given as -5, becomes a positive delta.
    in.pointerMoved(14, 25, 4, -5);
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Moved);
    // Motion is scaled by the window's width on both axes, so the same factor serves for x and y.
    const float unit = DesktopInput::kDragUnitsAcrossWidth / 100;  // the window is 100 wide
    EXPECT_FLOAT_EQ(engineInput.touch(0).deltaPosition.x, 4 * unit);
    EXPECT_FLOAT_EQ(engineInput.touch(0).deltaPosition.y, 5 * unit);
    EXPECT_FLOAT_EQ(engineInput.axis("Mouse X"), 4 * unit);
    EXPECT_FLOAT_EQ(engineInput.axis("Mouse Y"), 5 * unit);

    // The release must be seen for one frame as Ended, and the touch is gone in the frame after
    // that.
    in.buttonChanged(false, 14, 25);
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Ended);
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.touchCount(), 0);
    EXPECT_EQ(engineInput.axis("Mouse X"), 0);  // motion counts for one frame only
}

// A drag across the whole window turns the orbit camera (175 x 0.02 degrees a unit) half a circle,
// however wide the window, in steps or at once; a window of no width moves nothing.
TEST(DesktopInputTest, ADragAcrossTheWindowIsHalfACircleAtAnySize) {
    for (int width : {320, 1280, 3840}) {
        for (int steps : {1, 16}) {
            DesktopInput in;
            Input engineInput;
            in.buttonChanged(true, 0, 10);
            // Gets the Began frame over before the pointer moves, so the moves are counted from
            // the next frame on.
            in.apply(engineInput, width, 720);
            float turned = 0;
            for (int i = 1; i <= steps; ++i) {
                // The pointer's place after i of the steps. At a width of 320 in 16 steps it
                // advances 20 pixels each time and ends at 320.
                const float x = static_cast<float>(width) * static_cast<float>(i) / static_cast<float>(steps);
                in.pointerMoved(x, 10, static_cast<float>(width) / static_cast<float>(steps), 0);
                in.apply(engineInput, width, 720);
                // The deltas of all the steps add up to kDragUnitsAcrossWidth. At 175 x 0.02 = 3.5
                // degrees a unit, half a circle takes about 51.43 units.
                turned += engineInput.touch(0).deltaPosition.x * 175 * 0.02f;
            }
            // The tolerance covers the rounding of float sums over the steps.
            EXPECT_NEAR(turned, 180, 0.01f) << width << " px in " << steps << " steps";
        }
    }
    DesktopInput in;
    Input engineInput;
    in.buttonChanged(true, 0, 0);
    // The scale divides by the width, so a width of 0 needs a case of its own; otherwise the
    // deltas would not be finite numbers.
    in.apply(engineInput, 0, 0);
    in.pointerMoved(5, 5, 5, 5);
    in.apply(engineInput, 0, 0);
    EXPECT_EQ(engineInput.touch(0).deltaPosition, (Vec2{0, 0}));
    EXPECT_EQ(engineInput.axis("Mouse X"), 0);
}

TEST(DesktopInputTest, AClickWithinOneFrameBeginsThenEndsOnTheNext) {
    DesktopInput in;
    Input engineInput;
    in.buttonChanged(true, 5, 5);
    // Press and release both arrive before the first apply. The release has to wait a frame, or
    // the game would see no touch at all: Began, then Ended, then none.
    in.buttonChanged(false, 5, 5);
    in.wheel(2);
    in.apply(engineInput, 100, 100);
    ASSERT_EQ(engineInput.touchCount(), 1);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Began);
    // Two notches give 0.2, a tenth for each. The wheel is read in the same frame as the touch
    // begins, so neither holds up the other.
    EXPECT_FLOAT_EQ(engineInput.axis("Mouse ScrollWheel"), 0.2f);
    in.apply(engineInput, 100, 100);
    ASSERT_EQ(engineInput.touchCount(), 1);
    EXPECT_EQ(engineInput.touch(0).phase, TouchPhase::Ended);
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.touchCount(), 0);
}

}  // namespace
}  // namespace haulroad::present
