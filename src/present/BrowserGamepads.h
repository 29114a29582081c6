// The browser's gamepads (the Gamepad API, read once a frame) as GamepadInput's pads. Only pads in
// the API's "standard" layout are read: their axes and buttons have fixed meanings (two sticks,
// the face buttons, triggers as analogue buttons 6 and 7, the d-pad); any other layout could mean
// anything, so it is left alone and said once. A pad that stops being reported, or reports itself
// disconnected, is let go. Knows no browser, so tests feed it what the API reports.
#pragma once

#include <array>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "present/GamepadInput.h"

namespace haulroad::present {

class BrowserGamepads {
  public:
    /// What the Gamepad API reports for one pad in one frame.
    struct Reading {
        int index = 0;  // the pad's place in navigator.getGamepads(), steady while it stays
        bool connected = true;
        std::string mapping;             // "standard", or "" for a layout the browser does not know
        std::span<const double> axes;    // -1 to 1, y downwards
        std::span<const double> values;  // each button's travel, 0 to 1
        std::span<const int> pressed;    // each button: nonzero while pressed
    };
    /// Feeds `pads` a frame's readings; pads read before and missing now are disconnected.
    /// Returns a line to log for each pad with a layout that is not read (once per pad).
    std::vector<std::string> sample(const std::vector<Reading>& readings, GamepadInput& pads);

    /// Buttons of the standard layout (the last, 16, is the guide button).
    static constexpr std::size_t kButtons = 17;

  private:
    // The buttons each pad fed last frame held: a button is told only when it changes, since a
    // press is a change (a held button must not press Drive again each frame).
    std::map<int, std::array<bool, kButtons>> held_;
    std::set<int> refused_;  // pads whose layout was told about
};

}  // namespace haulroad::present
