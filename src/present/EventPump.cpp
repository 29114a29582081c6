/*
 * Empties SDL's event queue on each pump() and turns the events into calls on DesktopInput. The UI
 * sees each event first, and its answer travels along as `uiOwns`. A scripted run lets through
 * only mouse and finger events that carry the script's device ids; a player's run sends keys,
 * controllers and pointers down separate paths. Fingers are offered to the on-screen controls
 * before the touch pointer, and a gesture found there is remembered until takeTouchGesture() asks.
 */
#include "present/EventPump.h"

#include <algorithm>
#include <optional>

#include "present/DesktopInput.h"
#include "present/DesktopWindow.h"

namespace haulroad::present {
// Buttons are named by their place on the pad, so SDL's A is South. Any button not listed gives
// nullopt, and controller() then drops the event.
std::optional<PadButton> padButtonOf(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

std::optional<PadAxis> padAxisOf(int sdlAxis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

// SDL sends -32768 to 32767, so full left comes out just beyond -1 and is clamped; 16384 becomes
// about 0.5. Triggers have no negative side and stop at 0.
float padAxisValue(PadAxis axis, int sdlValue) {
    const float v = static_cast<float>(sdlValue) / 32767.0f;
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    return std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
}

// The window is held by reference and the input by pointer, so both must outlive the pump. A null
// input is allowed.
EventPump::EventPump(DesktopWindow& window, DesktopInput* input, Source source)
    : window_(window), input_(input), source_(source) {
    // Pads are for a run that takes the player's input. Without the subsystem (no joystick
    // support on the machine) the game plays on without pads, silently: most players have none.
    // Pads already plugged in are announced as added by the first pump.
    if (input_ && source_ == Source::Player) padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

EventPump::~EventPump() {
    // Pads have to be closed while the controller subsystem is still running, hence before the
    // quit below.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventPump::pump() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // The loop carries on after a quit request, so the events queued behind it are still
        // handled.
        if (ev.type == SDL_QUIT) closed_ = true;
        // Asked even when there is no input object, because this call is also what feeds ImGui.
        const bool uiOwns = window_.uiTakesEvent(ev);
        if (!input_) continue;
        if (source_ == Source::Script) {
            // The player's own mouse, keys and pads are ignored here, so they cannot disturb a
            // scripted run.
            if (pushedByScript(ev)) mouseOrFinger(ev, uiOwns);
            continue;
        }
        // Releases that happen while another window has the focus may never arrive, so everything
        // held is let go now. The event then runs on into mouse(), which ignores it.
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input_->focusLost();
            touchPointerStep(touchPointer_.releaseAll());
            if (focusLost_) focusLost_();
        }
        if (ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP) {
            key(ev.key, uiOwns);
        } else if (ev.type >= SDL_CONTROLLERAXISMOTION && ev.type <= SDL_CONTROLLERDEVICEREMAPPED) {
            controller(ev);
        } else {
            mouseOrFinger(ev, uiOwns);
        }
    }
}

// Bindings go by physical key and fire once per press, even while the UI owns the keyboard.
// Repeats skip the bindings but still reach keyChanged() as further presses.
void EventPump::key(const SDL_KeyboardEvent& e, bool uiOwns) {
    const bool down = e.type == SDL_KEYDOWN;
    if (down && e.repeat == 0) {
        if (auto it = bindings_.find(e.keysym.scancode); it != bindings_.end()) it->second();
    }
    // Releases always count, so a key let go over a panel does not stick.
    const std::string name = SDL_GetScancodeName(e.keysym.scancode);
    if (name.empty() || (uiOwns && down)) return;
    input_->keyChanged(name, down);
}

void EventPump::mouse(const SDL_Event& ev, bool uiOwns) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Presses over the UI are withheld, but releases always pass; a drag that ends on a
            // panel would otherwise leave the button held.
            if (ev.button.button == SDL_BUTTON_LEFT && (!uiOwns || ev.type == SDL_MOUSEBUTTONUP))
                input_->buttonChanged(ev.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(ev.button.x),
                                      static_cast<float>(ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (!uiOwns)
                input_->pointerMoved(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y),
                                     static_cast<float>(ev.motion.xrel), static_cast<float>(ev.motion.yrel));
            break;
        case SDL_MOUSEWHEEL:
            if (!uiOwns) input_->wheel(static_cast<float>(ev.wheel.y));
            break;
        default:
            break;
    }
}

}  // namespace haulroad::present

namespace haulroad::present {

// Tells the script's events by the device id they carry. Types without such a check, keys and the
// wheel among them, count as not the script's.
bool EventPump::pushedByScript(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return ev.button.which == kScriptMouse;
        case SDL_MOUSEMOTION:
            return ev.motion.which == kScriptMouse;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return ev.tfinger.touchId == kScriptTouch;
        default:
            return false;
    }
}

void EventPump::mouseOrFinger(const SDL_Event& ev, bool uiOwns) {
    // SDL_Event is a union, so `tfinger` may be read only once the type says it is a finger event.
    if (ev.type == SDL_FINGERDOWN || ev.type == SDL_FINGERMOTION || ev.type == SDL_FINGERUP) {
        fingerEvent(ev.tfinger);
    } else {
        mouse(ev, uiOwns);
    }
}

void EventPump::fingerEvent(const SDL_TouchFingerEvent& e) {
    // SDL gives a finger's place as a share of the window; the UI is laid out in window pixels.
    int w = 0, h = 0;
    // Window size and not drawable size, to match the units of mouse events. A finger at 0.5
    // across a 1280 wide window lands at x 640; without a window the place is (0, 0).
    if (SDL_Window* win = window_.sdlWindow()) SDL_GetWindowSize(win, &w, &h);
    const float x = e.x * static_cast<float>(w), y = e.y * static_cast<float>(h);
    const auto change = e.type == SDL_FINGERDOWN     ? DesktopInput::FingerChange::Down
                        : e.type == SDL_FINGERMOTION ? DesktopInput::FingerChange::Move
                                                     : DesktopInput::FingerChange::Up;
    const auto id = static_cast<std::int64_t>(e.fingerId);
    // A finger claimed here never reaches the touch pointer, so a thumb on a control does not
    // count towards a gesture.
    if (input_->finger(id, change, x, y)) return;  // the on-screen controls' alone
    switch (change) {
        case DesktopInput::FingerChange::Down:
            touchPointerStep(touchPointer_.down(id));
            break;
        case DesktopInput::FingerChange::Move:
            touchPointerStep(touchPointer_.move(id));
            break;
        case DesktopInput::FingerChange::Up:
        case DesktopInput::FingerChange::Cancel:
            touchPointerStep(touchPointer_.up(id));
            break;
    }
}

void EventPump::touchPointerStep(TouchPointer::Step step) {
    // SDL's mouse presses, moves and lets go with the first finger; what it cannot know is that a
    // second finger made the touch a gesture.
    if (step == TouchPointer::Step::Leave) touchGesture_ = true;
}

// Reading clears a finished gesture but not one still going on. Asked during a gesture it says
// true and keeps the flag; the first call after the fingers lift says true once more, and the one
// after that false.
bool EventPump::takeTouchGesture() {
    const bool was = touchGesture_ || touchPointer_.gesture();
    touchGesture_ = touchPointer_.gesture();
    return was;
}

// Uses input_ without a check; pump() gets here only when there is one.
void EventPump::controller(const SDL_Event& ev) {
    GamepadInput& pads = input_->gamepad();
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is the device's index here, and its instance id in every later event.
            if (!padsStarted_) return;
            // SDL sends a pad's button and axis events only once it has been opened.
            SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
            if (!pad) return;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // Opening a pad that is already open adds a reference in SDL, so the close gives back
            // just the extra one and the stored handle stays usable.
            if (pads_.count(id)) {
                SDL_GameControllerClose(pad);  // announced twice (plugged in as the run started)
                return;
            }
            pads_[id] = pad;
            pads.connected(id);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // Erased along with the close, so the destructor does not close the same handle again.
            if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            pads.disconnected(ev.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // `which` is the instance id here, the same one given to connected(), so the movement
            // reaches the right pad.
            if (auto a = padAxisOf(ev.caxis.axis))
                pads.axisMoved(ev.caxis.which, *a, padAxisValue(*a, ev.caxis.value));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = padButtonOf(ev.cbutton.button))
                pads.buttonChanged(ev.cbutton.which, *b, ev.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

}  // namespace haulroad::present
