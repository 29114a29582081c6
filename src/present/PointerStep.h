// The window script's own input steps: the mouse button and fingers of a touch screen, pressed,
// moved and lifted at a place in the window or on an on-screen control, as a player's would be.
// The window runs them as events of its own queue, so they take the path a player's input takes.
//
//   mouse down TARGET | mouse move TARGET | mouse up
//   finger down ID TARGET | finger move ID TARGET | finger up ID
//
// TARGET is `X Y`, fractions of the window's width and height from its top-left corner (0 to 1),
// or `AXIS+` / `AXIS-`: the middle of the on-screen control the last frame showed that holds AXIS
// that way (`Vertical+` the throttle, `Horizontal-` steering left).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace haulroad::present {

struct PointerStep {
    enum class Device { Mouse, Finger };
    enum class Action { Down, Move, Up };
    Device device = Device::Mouse;
    Action action = Action::Down;
    std::int64_t finger = 0;  // Device::Finger
    bool onControl = false;   // the target is a control, not a place
    std::string axis;         // onControl: the axis, and which way
    bool positive = true;
    float x = 0, y = 0;      // !onControl: fractions of the window
    bool hasTarget = false;  // up has none: it lifts where the pointer is
};

/// Whether a line's first word is one of these steps.
bool isPointerStep(const std::string& word);
/// Reads the words of a step's line (the first is "mouse" or "finger"); on a problem, says what
/// in `error` and gives nothing.
std::optional<PointerStep> readPointerStep(const std::vector<std::string>& words, std::string& error);

}  // namespace haulroad::present
