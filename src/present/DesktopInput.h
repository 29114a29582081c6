// Keyboard and mouse as the engine's input sees them. The window hands over what happened since the
// last frame; apply() writes it into the engine's Input before the frame runs:
//   - keys, by their names -> the axes content/input.toml declares: a positive key held +1, a
//     negative one -1, both 0 (the shipped file: up/W and down/S "Vertical", right/D and left/A
//     "Horizontal")
//   - the left mouse button -> touch 0 (began, moved, stationary, ended), its position in window
//     pixels with y up from the bottom edge, as touch positions are
//   - mouse motion and the wheel -> "Mouse X", "Mouse Y" and "Mouse ScrollWheel" for one frame
//   - the on-screen controls (OnScreenControls): a press of the mouse or of a finger on one holds
//     its axis instead, and never reaches the game as a touch (the camera does not turn with it)
//   - gamepads (GamepadInput), through the bindings of content/input.toml
// Keys, gamepads and the on-screen controls add up on each axis, within -1 to 1.
// Movements (a touch's delta, the motion axes) are in one reference unit whatever the screen:
// kDragUnitsAcrossWidth of them across the window's width, so that a drag across the screen turns
// the orbit camera (a unit times 175 x 0.02 degrees) half a circle on a desktop as on a phone.
// Knows no window library, so tests drive it directly.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "present/GamepadInput.h"
#include "present/OnScreenControls.h"
#include "scenes/InputAxes.h"

namespace haulroad::present {

class DesktopInput {
  public:
    /// Movement units across the whole width of the window: 180 degrees over the orbit camera's
    /// 175 x 0.02 degrees a unit.
    static constexpr float kDragUnitsAcrossWidth = 180.0f / (175.0f * 0.02f);
    /// Axis units per notch of the wheel.
    static constexpr float kWheelPerNotch = 0.1f;

    /// The game's own keys and gamepad bindings until setBindings() is given the content's.
    DesktopInput() { setBindings(InputAxes::defaults()); }
    /// The axes the keys and gamepads feed, and how (content/input.toml).
    void setBindings(const InputAxes& bindings);

    /// The key of that name (InputAxes::keyNames(): "Up", "W", "Left Shift", ...) goes down or up.
    void keyChanged(const std::string& key, bool down);
    /// The axes `key` pushes to +1: its first push presses the button content binds to each
    /// (UiRect.pressedBy: Drive by the throttle).
    std::vector<std::string> axesPushedBy(const std::string& key) const;
    /// Whether `key` feeds an axis at all (a page keeps the browser's own use of the others).
    bool feedsAnAxis(const std::string& key) const;
    /// `x`, `y` in window pixels from the top-left corner, as windows report them.
    void buttonChanged(bool down, float x, float y);
    void pointerMoved(float x, float y, float dx, float dy);
    void wheel(float notches);
    /// Forgets held keys, the button, the on-screen controls and the gamepads' held inputs (the
    /// window lost focus).
    void releaseAll();
    /// The window (or the page) lost the player's attention: everything is let go, as
    /// releaseAll(), and the next presses ask for the pause.
    void focusLost();

    /// What the input asks of the screen's buttons since the last call, for pressBoundButtons():
    /// a gamepad's pause and Drive, and each axis pushed (a key's first press to +1, a trigger past
    /// half way), once per push.
    GamepadInput::Presses takePresses();
    /// Whether the focus was lost since the last call.
    bool takeFocusLost();

    /// The on-screen controls the player sees: call with the UI of the frame last shown, before
    /// the events of the next one are read, so presses meet the controls where they were drawn.
    void placeControls(const UiTree& tree) { controls_.place(tree); }
    enum class FingerChange { Down, Move, Up, Cancel };
    /// A finger of a touch screen at `x`, `y` in the same pixels as the UI (from the top-left
    /// corner). True when the on-screen controls take it (it went down on one): then nothing else
    /// may use it, not as a touch, not as the pointer. False: it is not theirs.
    bool finger(std::int64_t id, FingerChange change, float x, float y);
    const OnScreenControls& controls() const { return controls_; }
    /// The gamepads: the window and the browser feed them here.
    GamepadInput& gamepad() { return pad_; }
    /// Whether the last input came from a gamepad (GamepadInput::Presses::used): the menus then
    /// show and follow the pad's focus. A key going down, the mouse or a finger ends it.
    bool padInUse() const { return padInUse_; }
    void padUsed() { padInUse_ = true; }

    /// Writes this frame's input for a window `width` by `height` pixels, then starts the next frame.
    void apply(Input& input, int width, int height);

  private:
    OnScreenControls controls_;
    GamepadInput pad_;
    bool padInUse_ = false;
    bool mouseOnControl_ = false;                 // the button went down on an on-screen control
    std::set<std::string, std::less<>> axesFed_;  // every axis set so far, so a let-go one returns to 0
    std::vector<AxisBinding> keyAxes_;
    std::set<std::string, std::less<>> heldKeys_;
    std::vector<std::string> keyPushes_;  // axes a key pushed since the last takePresses
    bool focusLost_ = false;
    bool buttonDown_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false, movedThisFrame_ = false;
    Vec2 pointer_, touchDelta_;
    float motionX_ = 0, motionY_ = 0, wheel_ = 0;
};

}  // namespace haulroad::present
