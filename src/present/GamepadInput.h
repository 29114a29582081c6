// Gamepads as the game's axes and buttons, below any device library: the window feeds it SDL's
// game-controller events and the browser its gamepad API's standard mapping, in the terms of
// PadInputs.h. The bindings come from content/input.toml: each axis adds up the inputs that push it
// (a trigger's travel, a stick's direction past the dead zone, a button as a key), and the drive
// and pause buttons become presses of the HUD's Drive and pause buttons; in menus the d-pad and
// the stick move a focus between the buttons and a press button presses it (PadFocus). Pads come
// and go while the game runs; one that goes lets go of everything it held. Several pads at once
// all count.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "scenes/InputAxes.h"
#include "scenes/PadInputs.h"

namespace haulroad::present {

class GamepadInput {
  public:
    GamepadInput() : GamepadInput(InputAxes::defaults()) {}
    explicit GamepadInput(const InputAxes& bindings) { setBindings(bindings); }
    void setBindings(const InputAxes& bindings);

    /// A pad was plugged in (or was there at the start); `pad` is the device's id for as long as
    /// it stays.
    void connected(int pad);
    /// It was unplugged: what it held is let go.
    void disconnected(int pad);
    /// A stick's axis from -1 to 1 (y downwards) or a trigger from 0 to 1; other values are
    /// clamped, and one that is not finite counts as 0. A pad not yet announced is taken as
    /// connected.
    void axisMoved(int pad, PadAxis axis, float value);
    void buttonChanged(int pad, PadButton button, bool down);
    /// Lets go of everything held (the window lost its focus); the pads stay connected.
    void releaseAll();
    int connectedCount() const { return static_cast<int>(pads_.size()); }

    /// Adds what the pads push each bound axis to, to `axes` (by axis name).
    void addAxes(std::map<std::string, float, std::less<>>& axes) const;

    /// What the buttons asked since the last call: a press of Drive, of pause, and the bound axes
    /// pushed past half way from below since then (the first push of "Vertical" presses the
    /// button bound to it, as the throttle key does).
    struct Presses {
        bool drive = false;
        bool pause = false;
        std::vector<std::string> pushed;
        /// The menus' focus: the directions pushed (d-pad, stick) and a press of the focused button.
        std::vector<PadDirection> moves;
        bool press = false;
        /// Any button went down, or a stick or trigger moved past the dead zone: the pad is in use.
        bool used = false;
    };
    Presses takePresses();

  private:
    struct Pad {
        std::array<float, kPadAxes> axes{};
        std::array<bool, kPadButtons> buttons{};
    };
    struct Binding {
        std::string axis;
        std::vector<const PadSource*> positive, negative;
    };
    /// How far the source is pushed on the pad, 0 to 1, past the dead zone.
    float amount(const Pad& pad, const PadSource& s) const;
    /// The largest push of any of `sources` on any pad.
    float strongest(const std::vector<const PadSource*>& sources) const;
    bool anyPressed(const std::vector<const PadSource*>& sources) const;

    /// Inputs bound as one button: a press is reported once however long it is held, and a tap
    /// shorter than a frame still counts.
    struct Button {
        std::vector<const PadSource*> sources;
        bool held = false;     // as of the last takePresses
        bool pressed = false;  // a bound button went down since
    };
    enum ButtonUse { Drive, Pause, Up, Down, Left, Right, Press, kButtonUses };
    bool took(Button& b) const;

    std::vector<Binding> bindings_;
    std::array<Button, kButtonUses> buttons_;
    float deadZone_ = 0.2f;
    std::map<int, Pad> pads_;
    bool used_ = false;
    std::map<std::string, bool, std::less<>> pushedLast_;
};

}  // namespace haulroad::present
