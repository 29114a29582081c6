// Gamepads below the device library: the triggers and the stick feed the axes the keys feed, past
// the dead zone; the drive and pause buttons become presses; the d-pad and the stick move the
// menus' focus; pads come and go while the game runs.
// The last tests feed SDL's own controller events through the window's event pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>

#include "present/DesktopInput.h"
#include "present/DesktopWindow.h"
#include "present/EventPump.h"
#include "present/GamepadInput.h"
#include "scenes/InputAxes.h"

namespace haulroad::present {
namespace {

// Drives GamepadInput with made-up pad changes and reads it back two ways: addAxes gives the level
// of each axis now, while takePresses hands over what happened since it was last called and
// forgets it. Later tests put the same pads inside DesktopInput, where apply merges them with the
// keys into the engine's Input, and finally queue SDL events that EventPump turns into those same
// calls. Order matters throughout: changes go in first, then the pump if there is one, then apply
// or takePresses.
float axisOf(const GamepadInput& pads, const char* name) {
    std::map<std::string, float, std::less<>> axes;
    pads.addAxes(axes);
    return axes[name];
}

TEST(GamepadInputTest, SticksAndTriggersFeedTheDrivingAxes) {
    // The part-way numbers fit a default dead zone of 0.2 with the rest stretched over the full
    // range: (0.6 - 0.2) / (1 - 0.2) = 0.5, while 0.15 and 0.19 stay at rest. Stretching means an
    // axis starts from 0 at the edge of the zone instead of jumping to 0.2.
    const struct {
        const char* what;
        std::vector<std::pair<PadAxis, float>> moved;
        std::vector<PadButton> held;
        float vertical, horizontal;
    } cases[] = {
        {"nothing", {}, {}, 0, 0},
        {"right trigger: throttle", {{PadAxis::RightTrigger, 1}}, {}, 1, 0},
        {"left trigger: brake", {{PadAxis::LeftTrigger, 1}}, {}, -1, 0},
        {"both triggers cancel out", {{PadAxis::RightTrigger, 1}, {PadAxis::LeftTrigger, 1}}, {}, 0, 0},
        {"half a trigger past the dead zone", {{PadAxis::RightTrigger, 0.6f}}, {}, 0.5f, 0},
        {"a trigger resting inside the dead zone", {{PadAxis::RightTrigger, 0.15f}}, {}, 0, 0},
        {"stick left", {{PadAxis::LeftX, -1}}, {}, 0, -1},
        {"stick right, part way", {{PadAxis::LeftX, 0.6f}}, {}, 0, 0.5f},
        {"a stick drifting in the dead zone", {{PadAxis::LeftX, -0.1f}, {PadAxis::LeftY, 0.19f}}, {}, 0, 0},
        {"the stick's y steers nothing", {{PadAxis::LeftY, -1}}, {}, 0, 0},
        {"the right stick is the camera's, not the truck's", {{PadAxis::RightX, 1}}, {}, 0, 0},
        {"d-pad right as a key", {}, {PadButton::DPadRight}, 0, 1},
        {"out of range counts as the limit", {{PadAxis::LeftX, -7}, {PadAxis::RightTrigger, 3}}, {}, 1, -1},
        {"not a number counts as resting",
         {{PadAxis::LeftX, std::numeric_limits<float>::quiet_NaN()}},
         {},
         0,
         0},
        {"a trigger cannot brake by going below zero", {{PadAxis::RightTrigger, -1}}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        // A new object for each case, so nothing held in one row leaks into the next.
        GamepadInput pads;
        pads.connected(0);
        for (const auto& [axis, value] : c.moved) pads.axisMoved(0, axis, value);
        for (PadButton b : c.held) pads.buttonChanged(0, b, true);
        EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), c.vertical) << c.what;
        EXPECT_FLOAT_EQ(axisOf(pads, "Horizontal"), c.horizontal) << c.what;
    }
}

// A press is an event and not a level: it is kept from the moment the button goes down until
// takePresses collects it, however long or short the hold.
TEST(GamepadInputTest, DriveAndPauseButtonsArePressesOnce) {
    GamepadInput pads;
    pads.connected(4);
    EXPECT_FALSE(pads.takePresses().drive);
    pads.buttonChanged(4, PadButton::South, true);
    // One call has to serve both checks, because a second call would find the presses already
    // taken.
    GamepadInput::Presses p = pads.takePresses();
    EXPECT_TRUE(p.drive);
    EXPECT_FALSE(p.pause);
    EXPECT_FALSE(pads.takePresses().drive) << "held down, it pressed once";
    pads.buttonChanged(4, PadButton::South, false);
    pads.buttonChanged(4, PadButton::Start, true);
    pads.buttonChanged(4, PadButton::Start, false);  // within one frame
    p = pads.takePresses();
    EXPECT_TRUE(p.pause) << "a tap shorter than a frame still counts";
    EXPECT_FALSE(p.drive);
    pads.buttonChanged(4, PadButton::East, true);
    p = pads.takePresses();
    EXPECT_FALSE(p.drive || p.pause) << "B is bound to nothing";
}

// The menus' focus: each push of the d-pad or the stick past half way moves it once, A presses,
// and anything the pad does marks it as in use until a key or the mouse takes over.
TEST(GamepadInputTest, PushesMoveTheMenusFocusOnceAndMarkThePadInUse) {
    const struct {
        const char* what;
        std::vector<std::pair<PadAxis, float>> moved;
        std::vector<PadButton> tapped;
        // The expected order is fixed and not the order of tapping: left is tapped before up in
        // one row, yet up is reported first.
        std::vector<PadDirection> moves;
        bool press, used;
    } cases[] = {
        {"nothing", {}, {}, {}, false, false},
        {"d-pad down", {}, {PadButton::DPadDown}, {PadDirection::Down}, false, true},
        {"d-pad left and up in one frame",
         {},
         {PadButton::DPadLeft, PadButton::DPadUp},
         {PadDirection::Up, PadDirection::Left},
         false,
         true},
        {"the stick pushed right", {{PadAxis::LeftX, 0.9f}}, {}, {PadDirection::Right}, false, true},
        {"the stick pushed up", {{PadAxis::LeftY, -0.9f}}, {}, {PadDirection::Up}, false, true},
        {"the stick short of half way: in use, no move", {{PadAxis::LeftX, 0.4f}}, {}, {}, false, true},
        {"the stick drifting in the dead zone: not in use", {{PadAxis::LeftX, 0.1f}}, {}, {}, false, false},
        {"the right stick moves no focus", {{PadAxis::RightY, 1}}, {}, {}, false, true},
        {"A presses", {}, {PadButton::South}, {}, true, true},
        {"B presses nothing", {}, {PadButton::East}, {}, false, true},
    };
    for (const auto& c : cases) {
        GamepadInput pads;
        // No connected() call comes first; input from a pad that was not announced is accepted.
        for (const auto& [axis, value] : c.moved) pads.axisMoved(0, axis, value);
        // Down and up both arrive before the presses are taken, so a move or press has to survive
        // its own release.
        for (PadButton b : c.tapped) {
            pads.buttonChanged(0, b, true);
            pads.buttonChanged(0, b, false);
        }
        const GamepadInput::Presses p = pads.takePresses();
        EXPECT_EQ(p.moves, c.moves) << c.what;
        EXPECT_EQ(p.press, c.press) << c.what;
        EXPECT_EQ(p.used, c.used) << c.what;
        // The stick is still where the row pushed it, so this second take tells a push that is
        // remembered from one that is reported again each frame.
        const GamepadInput::Presses again = pads.takePresses();
        EXPECT_TRUE(again.moves.empty()) << c.what << ": held, it moved once";
        EXPECT_FALSE(again.press || again.used) << c.what << ": reported once";
    }

    // The second half follows the in-use flag in DesktopInput: padUsed sets it, and a key going
    // down, the pointer moving or a finger landing clears it. The flag is set again before each of
    // the later checks so that each input is tested alone.
    DesktopInput in;
    EXPECT_FALSE(in.padInUse());
    in.padUsed();
    EXPECT_TRUE(in.padInUse());
    in.keyChanged("Up", false);
    EXPECT_TRUE(in.padInUse()) << "a key let go is no new input";
    in.keyChanged("Up", true);
    EXPECT_FALSE(in.padInUse()) << "a key took over";
    in.padUsed();
    in.pointerMoved(5, 5, 1, 0);
    EXPECT_FALSE(in.padInUse()) << "the mouse took over";
    in.padUsed();
    in.finger(1, DesktopInput::FingerChange::Down, 5, 5);
    EXPECT_FALSE(in.padInUse()) << "a finger took over";
}

// An axis is reported when it crosses half way in its positive direction, and has to come back
// before it can be reported again. Here the trigger goes 0.3 (nothing), 1 (reported), stays
// (nothing), 0, then 1 (reported again).
TEST(GamepadInputTest, TheFirstPushOfAnAxisIsReportedOncePerPush) {
    GamepadInput pads;
    pads.axisMoved(1, PadAxis::RightTrigger, 0.3f);  // an unannounced pad counts too
    EXPECT_TRUE(pads.takePresses().pushed.empty()) << "under half way";
    pads.axisMoved(1, PadAxis::RightTrigger, 1);
    EXPECT_EQ(pads.takePresses().pushed, std::vector<std::string>{"Vertical"});
    EXPECT_TRUE(pads.takePresses().pushed.empty()) << "still held";
    pads.axisMoved(1, PadAxis::RightTrigger, 0);
    // Throws away whatever the release left behind, so the next take speaks for the second push
    // alone.
    pads.takePresses();
    pads.axisMoved(1, PadAxis::RightTrigger, 1);
    EXPECT_EQ(pads.takePresses().pushed, std::vector<std::string>{"Vertical"});
    pads.axisMoved(1, PadAxis::LeftX, -1);
    EXPECT_TRUE(pads.takePresses().pushed.empty()) << "steering left pushes Horizontal the other way";
}

// Each pad keeps its own state under its id. Pad 1 at 0.6 gives 0.5 past the dead zone and pad 2
// gives 1, so the axis falls from 1 to 0.5 when pad 2 is pulled out.
TEST(GamepadInputTest, PadsComeAndGoAndEachCounts) {
    GamepadInput pads;
    pads.connected(1);
    pads.connected(2);
    pads.axisMoved(1, PadAxis::RightTrigger, 0.6f);
    pads.axisMoved(2, PadAxis::RightTrigger, 1);
    EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), 1) << "the pad pushed furthest counts, not the sum";
    pads.disconnected(2);
    EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), 0.5f) << "the pulled pad lets go, the other holds on";
    EXPECT_EQ(pads.connectedCount(), 1);
    // Unlike disconnected, this clears what is held but leaves the pad counted.
    pads.releaseAll();
    EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), 0);
    EXPECT_EQ(pads.connectedCount(), 1) << "letting go keeps the pad";
}

TEST(GamepadInputTest, TheBindingsAreTheContentsOwn) {
    InputAxes axes;
    // The last two lists name the pad inputs that push the axis up and down: here A is +1 and B is
    // -1.
    axes.axes.push_back({"Vertical", {}, {}, {"A"}, {"B"}});
    axes.axes.push_back({"Horizontal", {}, {}, {"Right Stick Right"}, {"Right Stick Left"}});
    axes.gamepad.drive = {"Right Shoulder"};
    axes.gamepad.pause = {"Back"};
    axes.gamepad.deadZone = 0.5f;
    GamepadInput pads(axes);
    pads.buttonChanged(0, PadButton::East, true);
    pads.axisMoved(0, PadAxis::RightX, 0.75f);
    // The stick and trigger that drive by default are pushed too, but are not bound here. If they
    // still counted, the trigger would cancel B's -1 on Vertical.
    pads.axisMoved(0, PadAxis::LeftX, 1);
    pads.axisMoved(0, PadAxis::RightTrigger, 1);
    EXPECT_FLOAT_EQ(axisOf(pads, "Vertical"), -1);
    // (0.75 - 0.5) / (1 - 0.5) = 0.5, with the dead zone set above.
    EXPECT_FLOAT_EQ(axisOf(pads, "Horizontal"), 0.5f) << "0.75 past a dead zone of a half";
    pads.buttonChanged(0, PadButton::RightShoulder, true);
    pads.buttonChanged(0, PadButton::Back, true);
    // A is pressed only after the axes were read, since it is bound to Vertical here and would
    // work against B.
    pads.buttonChanged(0, PadButton::South, true);
    const GamepadInput::Presses p = pads.takePresses();
    EXPECT_TRUE(p.drive);
    EXPECT_TRUE(p.pause);
}

// Keys and pads meet in apply: the held key gives 1 and the trigger 1, and the sum of 2 is cut to
// 1.
TEST(GamepadInputTest, PadsAddToTheKeysOnTheEnginesAxes) {
    DesktopInput in;
    Input engineInput;
    in.gamepad().axisMoved(0, PadAxis::LeftX, -1);
    in.keyChanged("Up", true);
    in.gamepad().axisMoved(0, PadAxis::RightTrigger, 1);
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.axis("Vertical"), 1) << "key and trigger together stay within 1";
    EXPECT_EQ(engineInput.axis("Horizontal"), -1);
    // Lets go of keys and pads together; the engine's axes are read only after another apply has
    // written them.
    in.releaseAll();
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.axis("Vertical"), 0);
    EXPECT_EQ(engineInput.axis("Horizontal"), 0);
}

// SDL's controller events as the window's pump reads them. Pushed events need only SDL's event
// queue, no display and no real pad.
class SdlPadEvents : public ::testing::Test {
  protected:
    // Paired with the quit in TearDown, as SDL counts the starts of each subsystem.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    static void axis(SDL_JoystickID pad, SDL_GameControllerAxis a, Sint16 value) {
        // Zeroed first so the unset fields hold no stray values; SDL_PushEvent copies the event,
        // so a local is enough.
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        SDL_PushEvent(&e);
    }
    static void button(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    static void removed(SDL_JoystickID pad) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        // For a removal this is the pad's instance id, the same number the axis and button events
        // carry.
        e.cdevice.which = pad;
        SDL_PushEvent(&e);
    }
    DesktopWindow window;  // never opened: the pump only needs it for the UI, which is not up
    DesktopInput in;
    Input engineInput;
};

TEST_F(SdlPadEvents, TriggersStickAndButtonsThroughThePump) {
    EventPump pump(window, &in);
    axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // The lowest Sint16 has to come out as exactly -1, although the range reaches one step further
    // down than up.
    axis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    button(3, SDL_CONTROLLER_BUTTON_START, true);
    // Queued events reach the input only here, so the pump runs before apply and before
    // takePresses.
    pump.pump();
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.axis("Vertical"), 1);
    EXPECT_EQ(engineInput.axis("Horizontal"), -1);
    EXPECT_TRUE(in.gamepad().takePresses().pause);

    // Pulled out while the throttle is held: the truck is not left driving itself.
    removed(3);
    // The removal alone has to clear the axes; no event brings the trigger or stick back to rest.
    pump.pump();
    in.apply(engineInput, 100, 100);
    EXPECT_EQ(engineInput.axis("Vertical"), 0);
    EXPECT_EQ(engineInput.axis("Horizontal"), 0);
}

TEST(SdlPadNames, EveryInputTheGameKnowsHasItsSdlCounterpart) {
    EXPECT_EQ(padButtonOf(SDL_CONTROLLER_BUTTON_A), PadButton::South);
    EXPECT_EQ(padButtonOf(SDL_CONTROLLER_BUTTON_START), PadButton::Start);
    EXPECT_EQ(padButtonOf(SDL_CONTROLLER_BUTTON_DPAD_LEFT), PadButton::DPadLeft);
    EXPECT_FALSE(padButtonOf(SDL_CONTROLLER_BUTTON_INVALID));
    int buttons = 0;
    // Adds one for each SDL button that has a counterpart; those without one add nothing and are
    // allowed.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) buttons += padButtonOf(b) ? 1 : 0;
    EXPECT_EQ(buttons, kPadButtons) << "each of our buttons comes from one of SDL's";
    EXPECT_EQ(padAxisOf(SDL_CONTROLLER_AXIS_TRIGGERLEFT), PadAxis::LeftTrigger);
    EXPECT_FLOAT_EQ(padAxisValue(PadAxis::LeftX, -32768), -1);
    EXPECT_FLOAT_EQ(padAxisValue(PadAxis::RightTrigger, 32767), 1);
    // A trigger has no negative side, so a reading below zero is held at 0, while the stick above
    // goes down to -1.
    EXPECT_FLOAT_EQ(padAxisValue(PadAxis::RightTrigger, -5), 0);
}

}  // namespace
}  // namespace haulroad::present
