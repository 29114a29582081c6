// A gamepad's sticks, triggers and buttons by the names content/input.toml binds them with, laid
// out as the common game controller is (a south face button "A", "Start", two sticks and two
// analogue triggers). The window reads pads through SDL's game-controller layer and the browser
// through its gamepad API's standard mapping; both report in these terms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace haulroad {

/// A pad's analogue inputs: sticks from -1 to 1 (x to the right, y downwards), triggers 0 to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxes = 6;

/// A pad's buttons, by position: South is "A" on the common layout, East "B", West "X", North "Y".
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
};
inline constexpr int kPadButtons = 15;

/// A push of the d-pad or a stick, as the menus' focus moves (y downwards on the screen).
enum class PadDirection { Up, Down, Left, Right };

/// One input a binding names: a button, a trigger, or one direction of a stick's axis.
struct PadSource {
    std::string name;  // as content writes it: "A", "Start", "Left Stick Right", "Right Trigger"
    bool isButton = false;
    int index = 0;   // a PadButton or a PadAxis
    float sign = 1;  // a stick's direction: +1 right or down, -1 left or up
};

/// Every input a binding may name, in a fixed order.
const std::vector<PadSource>& padSources();
/// The input of that name; nullptr for a name that is none.
const PadSource* padSourceNamed(std::string_view name);
/// Their names, for messages.
std::vector<std::string> padSourceNames();

}  // namespace haulroad
