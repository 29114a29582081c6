// The input the game reads from keys and pads, declared in content/input.toml: the axes with the
// keys and gamepad inputs that feed them, the gamepad's buttons in a level, and the keys of the
// window's own actions (back, the debug overlay, reload, screenshot). The scenario parser refuses
// an axis that is not declared (so a misspelt one cannot leave the truck standing while a script
// passes), `haulroad check` checks the file, and the window and the browser map their keys
// through it: no key is named in code.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scenes/ContentError.h"

namespace haulroad {
struct Content;
}

namespace haulroad {

struct AxisBinding {
    std::string name;
    std::vector<std::string> positive;  // key names: "Up", "W", "Space", ...
    std::vector<std::string> negative;
    std::vector<std::string>
        padPositive;  // gamepad inputs (PadInputs.h): "Right Trigger", "Left Stick Right", ...
    std::vector<std::string> padNegative;
};

/// The gamepad's buttons in a level and how far a stick or trigger moves before it counts.
struct GamepadBindings {
    std::vector<std::string> drive = {"A"};      // press Drive, the button that releases the truck
    std::vector<std::string> pause = {"Start"};  // press the level's pause button
    // The menus: move a focus between the buttons, and press the focused one.
    std::vector<std::string> up = {"D-Pad Up", "Left Stick Up"};
    std::vector<std::string> down = {"D-Pad Down", "Left Stick Down"};
    std::vector<std::string> left = {"D-Pad Left", "Left Stick Left"};
    std::vector<std::string> right = {"D-Pad Right", "Left Stick Right"};
    std::vector<std::string> press = {"A"};
    float deadZone = 0.2f;  // 0 to 0.9 of a stick's or trigger's travel
};

/// One of the window's actions and the keys that run it when they go down.
struct KeyAction {
    std::string name;  // one of InputAxes::actionNames()
    std::vector<std::string> keys;
};

struct InputAxes {
    /// The file, relative to the content root.
    static constexpr const char* kFile = "content/input.toml";

    std::vector<AxisBinding> axes;
    GamepadBindings gamepad;
    std::vector<KeyAction> actions;

    /// Reads and checks `root`/content/input.toml; problems go to `errors` (the axes read so far
    /// are kept).
    static InputAxes load(const std::filesystem::path& root, std::vector<ContentError>& errors);
    /// What the game ships with, for a window or a run without a content root.
    static InputAxes defaults();

    /// Every axis a script may name: the declared ones, then the pointer's.
    std::vector<std::string> names() const;
    /// The keys of `action`; none when the file gives it none.
    std::vector<std::string> keysOf(const std::string& action) const;

    /// The key names a binding may use (the window's own: "Up", "W", "Left Shift", "F5", ...).
    static const std::vector<std::string>& keyNames();
    /// The window's actions a key may run: "back" (the player's back, BackBinding), "debug" (the debug
    /// overlay), "reload" (the content read again, for designers), "screenshot" (a PNG of the window).
    static const std::vector<std::string>& actionNames();

    /// Every on-screen control (UiAxisControl) of the content holds an axis declared here.
    void checkControls(const Content& content, std::vector<ContentError>& errors) const;
};

}  // namespace haulroad
