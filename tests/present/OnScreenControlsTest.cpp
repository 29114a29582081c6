// The on-screen pedals and steering: shown while the truck can be driven, held by the mouse and by
// fingers (each by its id, several at once), let go when the finger slides off or the control
// hides, and never reaching the game as a touch that would turn the camera.
#include <gtest/gtest.h>

#include "platform/engine/GameStateView.h"
#include "platform/engine/UiAxisControl.h"
#include "platform/engine/UiRect.h"
#include "present/DesktopInput.h"
#include "present/UiTree.h"
#include "support/TestWorld.h"

namespace haulroad::present {
namespace {

using Change = DesktopInput::FingerChange;

// A 1000 x 500 window: steering left and right at the bottom left, throttle and brake at the
// bottom right, each 100 x 100 pixels.
class ControlsScene : public test::TestWorld {
  protected:
    // Only the parent carries the showWhen condition, and the four controls under it show and hide
    // with it. The truck is made drivable last, so a test starts with all four on the screen.
    void SetUp() override {
        SceneObject& canvas = engine.createObject("Canvas");
        SceneObject& controls = engine.createObject("Controls", &canvas);
        UiRect* all = controls.addComponent<UiRect>();
        all->showWhen = "driving";
        control(controls, "Left", {0.0f, 0.8f}, "Horizontal", -1);
        control(controls, "Right", {0.1f, 0.8f}, "Horizontal", 1);
        control(controls, "Brake", {0.8f, 0.8f}, "Vertical", -1);
        control(controls, "Throttle", {0.9f, 0.8f}, "Vertical", 1);
        drivable();
    }
    // Anchors are fractions of the window: 0.1 of 1000 and 0.2 of 500 both make 100 pixels.
    // Throttle at {0.9, 0.8} thus covers x 900 to 1000 and y 400 to 500, with its centre at 950,
    // 450. Changing these numbers means changing the centre constants below.
    void control(SceneObject& parent, const std::string& name, Vec2 at, const std::string& axis,
                 float value) {
        SceneObject& o = engine.createObject(name, &parent);
        UiRect* r = o.addComponent<UiRect>();
        r->anchorMin = at;
        r->anchorMax = {at.x + 0.1f, at.y + 0.2f};
        r->role = "control";
        UiAxisControl* c = o.addComponent<UiAxisControl>();
        c->axis = axis;
        c->value = value;
    }
    // Writes just these four fields into the engine's live state; the other fields keep what they
    // had.
    void drivable() {
        GameStateView& s = engine.gameStateToFill();
        s.outcome = LevelOutcome::Open;
        s.hasTruck = true;
        s.truckFree = true;
        s.paused = false;
    }
    // One frame as the window runs it: the controls of the frame shown, then the input applied.
    void frame() {
        // The order counts: placeControls reads the elements collected here, and apply then works
        // with the controls just placed. Presses made between frames are tried against the last
        // placement, which is why the tests run a frame before the first press.
        tree.collect(engine, 1000, 500);
        in.placeControls(tree);
        in.apply(input, 1000, 500);
    }
    // Collects anew, so a change of state shows without running a whole frame, and leaves the
    // input alone.
    int controlsShown() {
        tree.collect(engine, 1000, 500);
        int n = 0;
        for (const UiElement& e : tree.elements()) n += e.kind == UiElement::Kind::Control ? 1 : 0;
        return n;
    }

    UiTree tree;
    DesktopInput in;
    Input input;
    // Centres of the controls, in window pixels from the top-left corner.
    static constexpr float kLeft = 50, kRight = 150, kBrake = 850, kThrottle = 950, kRow = 450;
};

TEST_F(ControlsScene, TheyShowOnlyWhileTheTruckCanBeDriven) {
    const struct {
        const char* state;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(GameStateView&);
        int shown;
    } cases[] = {
        {"driving", [](GameStateView&) {}, 4},
        {"waiting for Drive at the start", [](GameStateView& s) { s.truckFree = false; }, 0},
        {"held by a stand",
         [](GameStateView& s) {
             s.truckFree = false;
             s.standWork = StandWork::Loading;
         },
         0},
        {"paused", [](GameStateView& s) { s.paused = true; }, 0},
        {"won", [](GameStateView& s) { s.outcome = LevelOutcome::Won; }, 0},
        {"failed", [](GameStateView& s) { s.outcome = LevelOutcome::Failed; }, 0},
        {"no truck (the menu)", [](GameStateView& s) { s = GameStateView{}; }, 0},
    };
    for (const auto& c : cases) {
        // Starts each case from a drivable truck, so that a pause or an outcome set by the case
        // before does not hide the controls for the wrong reason.
        drivable();
        c.set(engine.gameStateToFill());
        EXPECT_EQ(controlsShown(), c.shown) << c.state;
    }
}

// Where the button goes down decides what the whole drag is: on a control it feeds the axis until
// the release, and elsewhere it becomes a touch for the game.
TEST_F(ControlsScene, TheMouseHoldsAControlAndNeverTouchesTheGame) {
    frame();
    in.buttonChanged(true, kThrottle, kRow);
    frame();
    EXPECT_EQ(input.axis("Vertical"), 1);
    EXPECT_EQ(input.touchCount(), 0) << "a press on a control is no touch: the camera must not turn";
    in.pointerMoved(kThrottle + 5, kRow - 5, 5, -5);
    frame();
    EXPECT_EQ(input.axis("Vertical"), 1) << "held while it wobbles on the control";
    EXPECT_EQ(input.touchCount(), 0);
    // The 5 pixels of wobble must not reach the camera as mouse movement either.
    EXPECT_EQ(input.axis(Input::kMouseX), 0);
    in.buttonChanged(false, kThrottle + 5, kRow - 5);
    frame();
    EXPECT_EQ(input.axis("Vertical"), 0);
    EXPECT_EQ(input.touchCount(), 0) << "the release of a control press ends no touch";

    // A press elsewhere is the camera's drag, as before.
    in.buttonChanged(true, 500, 100);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // Dragged onto a control it stays the camera's drag and presses nothing.
    in.pointerMoved(kThrottle, kRow, 450, 350);
    // The pointer is now over the throttle, but the drag began at 500, 100 and so remains a touch.
    frame();
    EXPECT_EQ(input.axis("Vertical"), 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
}

// finger() answers whether the controls own that finger. Ownership is settled at Down and kept by
// id until the finger lifts, so the ids need not start at 0 or come in order.
TEST_F(ControlsScene, FingersAreFollowedByTheirIdsSeveralAtOnce) {
    frame();
    EXPECT_TRUE(in.finger(7, Change::Down, kThrottle, kRow));
    EXPECT_TRUE(in.finger(3, Change::Down, kRight, kRow));
    EXPECT_FALSE(in.finger(9, Change::Down, 500, 100)) << "a finger off the controls is not theirs";
    frame();
    EXPECT_EQ(input.axis("Vertical"), 1);
    EXPECT_EQ(input.axis("Horizontal"), 1);

    // Finger 9 landed off the controls, so moving onto the left one gives it nothing to hold.
    EXPECT_FALSE(in.finger(9, Change::Move, kLeft, kRow)) << "it does not become theirs on the way";
    EXPECT_TRUE(in.finger(3, Change::Up, kRight, kRow));
    frame();
    EXPECT_EQ(input.axis("Horizontal"), 0) << "only the lifted finger's control lets go";
    EXPECT_EQ(input.axis("Vertical"), 1);
    EXPECT_FALSE(in.finger(9, Change::Up, kLeft, kRow));
}

// An owned finger stays owned wherever it goes, but the control it holds is looked up again as it
// moves: -1 on left, 1 on right, 0 on neither.
TEST_F(ControlsScene, AFingerSlidingOffLetsGoAndOneRollingOntoTheNextPressesIt) {
    frame();
    in.finger(1, Change::Down, kLeft, kRow);
    frame();
    EXPECT_EQ(input.axis("Horizontal"), -1);
    EXPECT_TRUE(in.finger(1, Change::Move, kRight, kRow)) << "still the controls' finger";
    frame();
    EXPECT_EQ(input.axis("Horizontal"), 1) << "the thumb rolled from left to right";
    // Still true off every control, so the caller does not pass the finger on as a touch.
    EXPECT_TRUE(in.finger(1, Change::Move, 500, 250));
    frame();
    EXPECT_EQ(input.axis("Horizontal"), 0) << "slid off: nothing held";
    EXPECT_EQ(input.touchCount(), 0) << "and it does not turn the camera either";
    EXPECT_TRUE(in.finger(1, Change::Cancel, 500, 250));
}

TEST_F(ControlsScene, AControlThatHidesLetsGo) {
    frame();
    in.finger(1, Change::Down, kThrottle, kRow);
    frame();
    ASSERT_EQ(input.axis("Vertical"), 1);
    // No finger event goes with this; the next frame places no controls, and that alone drops the
    // axis to 0.
    engine.gameStateToFill().truckFree = false;  // a stand takes the truck
    frame();
    EXPECT_EQ(input.axis("Vertical"), 0);
    // The finger's last position is remembered, so it takes hold again once the control is placed
    // under it.
    drivable();  // the stand lets it go; the thumb is still there
    frame();
    EXPECT_EQ(input.axis("Vertical"), 1) << "the finger never left: it holds the control again";
}

// Key and pedal are summed, then limited to the range -1 to 1: 1 + 1 gives 1, and 1 - 1 gives 0.
TEST_F(ControlsScene, KeysAndControlsAddUpWithinOne) {
    const struct {
        bool up, down;
        float control;  // the x of the pedal held, 0 for none
        float vertical;
    } cases[] = {
        {true, false, kThrottle, 1},  // both forward: still full throttle
        {true, false, kBrake, 0},     // throttle key against the brake pedal
        {false, true, kBrake, -1},   {false, false, kBrake, -1}, {true, false, 0, 1},
    };
    for (const auto& c : cases) {
        DesktopInput fresh;
        in = fresh;
        // The fresh input knows no controls yet; without this frame the finger below would land on
        // nothing.
        frame();
        in.keyChanged("Up", c.up);
        in.keyChanged("Down", c.down);
        if (c.control > 0) in.finger(1, Change::Down, c.control, kRow);
        frame();
        EXPECT_EQ(input.axis("Vertical"), c.vertical) << c.up << c.down << c.control;
    }
}

TEST_F(ControlsScene, UnderADialogTheyTakeNoPressAndFocusLostLetsGo) {
    SceneObject& dialog = engine.createObject("Dialog");
    UiRect* r = dialog.addComponent<UiRect>();
    r->anchorMin = {0.3f, 0.3f};
    r->anchorMax = {0.7f, 0.7f};
    r->role = "dialog";
    frame();
    // The dialog covers x 300 to 700 and y 150 to 350, well away from the throttle at 950, 450, so
    // it blocks the controls by being shown and not by lying over them.
    EXPECT_FALSE(in.finger(1, Change::Down, kThrottle, kRow));
    dialog.setActive(false);
    // Hiding the dialog takes effect for presses only when a frame has placed the controls again.
    frame();
    EXPECT_TRUE(in.finger(1, Change::Down, kThrottle, kRow));
    // The mouse holds one control while the finger holds another, so releaseAll has to let go of
    // both kinds.
    in.buttonChanged(true, kLeft, kRow);
    frame();
    EXPECT_EQ(input.axis("Vertical"), 1);
    EXPECT_EQ(input.axis("Horizontal"), -1);
    in.releaseAll();
    frame();
    EXPECT_EQ(input.axis("Vertical"), 0);
    EXPECT_EQ(input.axis("Horizontal"), 0);
}

TEST_F(ControlsScene, TwoFingersOnOneControlCountOnceAndTheHeldOnesAreDrawnHeld) {
    SceneObject& half = engine.createObject("Half", engine.findByName("Controls"));
    UiRect* r = half.addComponent<UiRect>();
    r->anchorMin = {0.45f, 0.8f};
    r->anchorMax = {0.55f, 1.0f};
    UiAxisControl* c = half.addComponent<UiAxisControl>();
    c->axis = "Vertical";
    c->value = 0.5f;
    frame();
    in.finger(1, Change::Down, 480, kRow);
    in.finger(2, Change::Down, 520, kRow);
    frame();
    EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.5f);
    tree.collect(engine, 1000, 500);
    // Marks go on the elements just collected, so this has to follow collect.
    tree.markHeld(in.controls().held());
    for (const UiElement& e : tree.elements()) {
        if (e.kind == UiElement::Kind::Control) {
            // Checks both ways at once: the held control is marked and the four others are not.
            EXPECT_EQ(e.held, e.name == "Canvas/Controls/Half") << e.name;
        }
    }
}

}  // namespace
}  // namespace haulroad::present
