// The window's events between two frames: each goes to the UI first, then (when the run takes the
// player's input) to the keyboard-and-mouse state the engine reads, each key by its name (SDL's
// names are the ones content/input.toml uses). Keys bound to a run's actions (the file's [keys])
// run them when they go down.
// Fingers of a touch screen go to the on-screen controls (SDL also moves the mouse with the first
// finger, which presses buttons and turns the camera as the mouse does); the fingers that are not
// the controls' tell a tap from a gesture (TouchPointer): while a second one is down, and in the
// frame they lift, the UI takes no press of the mouse SDL moves with the first one, so a pinch
// presses no button. Gamepads go through SDL's
// game-controller layer: each one plugged in, at the start or later, is opened and fed to the
// input's GamepadInput until it is pulled out.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "present/TouchPointer.h"
#include "scenes/PadInputs.h"

namespace haulroad::present {

class DesktopInput;
class DesktopWindow;

class EventPump {
  public:
    /// Whose input reaches the game: the player's (keys, mouse, touch, gamepads), or only the
    /// mouse and finger events a window script pushed itself (marked kScriptMouse, kScriptTouch),
    /// so that nobody's hand on the machine that runs a script changes what it does.
    enum class Source { Player, Script };
    static constexpr Uint32 kScriptMouse = 0x5343u;
    static constexpr SDL_TouchID kScriptTouch = 0x5343;

    /// `input` null: nothing reaches the game (a scripted run), the window only stays alive.
    EventPump(DesktopWindow& window, DesktopInput* input, Source source = Source::Player);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// Runs `action` when `key` goes down (not on the key's repeats).
    void bind(SDL_Scancode key, std::function<void()> action) { bindings_[key] = std::move(action); }
    /// Runs when the window loses the keyboard's focus (held keys are released first).
    void onFocusLost(std::function<void()> f) { focusLost_ = std::move(f); }

    /// Runs what `key` is bound to, as its going down would (a script's `key NAME`). False when
    /// nothing is bound to it.
    bool press(SDL_Scancode key) {
        auto it = bindings_.find(key);
        if (it == bindings_.end()) return false;
        it->second();
        return true;
    }

    /// Reads every pending event.
    void pump();
    /// The window was closed.
    bool closed() const { return closed_; }
    /// Whether a touch was a gesture (two fingers or more that are not the controls') at any time
    /// since the last call: the frame about to be drawn takes no press (UiPainter::setTouchGesture).
    bool takeTouchGesture();

  private:
    void key(const SDL_KeyboardEvent& e, bool uiOwns);
    void mouse(const SDL_Event& e, bool uiOwns);
    static bool pushedByScript(const SDL_Event& e);
    void mouseOrFinger(const SDL_Event& e, bool uiOwns);
    void fingerEvent(const SDL_TouchFingerEvent& e);
    /// Hands the UI what the pointer does after a finger's change.
    void touchPointerStep(TouchPointer::Step step);
    void controller(const SDL_Event& e);

    DesktopWindow& window_;
    DesktopInput* input_;
    Source source_;
    std::map<SDL_Scancode, std::function<void()>> bindings_;
    std::function<void()> focusLost_;
    bool closed_ = false;
    bool padsStarted_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    TouchPointer touchPointer_;
    bool touchGesture_ = false;  // a gesture began since takeTouchGesture()
};

/// SDL's names for a pad's inputs in ours; nothing for one the game does not know.
std::optional<PadButton> padButtonOf(int sdlButton);
std::optional<PadAxis> padAxisOf(int sdlAxis);
/// An SDL axis value (-32768 to 32767) as ours: sticks -1 to 1, triggers 0 to 1.
float padAxisValue(PadAxis axis, int sdlValue);

}  // namespace haulroad::present
