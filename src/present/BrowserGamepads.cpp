/*
 * Turns one frame's gamepad readings into the calls GamepadInput takes: a connect, axis positions,
 * button changes and a disconnect. Axis positions are passed on each frame as they stand, while
 * buttons are compared with held_, the state kept from the frame before, so that only changes go
 * through. The new state is gathered in a local map, which replaces held_ once the pads missing
 * from it have been disconnected.
 */
#include "present/BrowserGamepads.h"

#include <array>
#include <optional>

namespace haulroad::present {
namespace {

// The standard layout's buttons in order; 6 and 7 are the triggers, read as axes.
constexpr std::array<std::optional<PadButton>, BrowserGamepads::kButtons> kLayout = {
    PadButton::South,        PadButton::East,          PadButton::West,      PadButton::North,
    PadButton::LeftShoulder, PadButton::RightShoulder, std::nullopt,         std::nullopt,
    PadButton::Back,         PadButton::Start,         PadButton::LeftStick, PadButton::RightStick,
    PadButton::DPadUp,       PadButton::DPadDown,      PadButton::DPadLeft,  PadButton::DPadRight,
    PadButton::Guide,
};
constexpr std::array<PadAxis, 4> kAxes = {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX, PadAxis::RightY};
constexpr std::size_t kLeftTrigger = 6, kRightTrigger = 7;

}  // namespace

std::vector<std::string> BrowserGamepads::sample(const std::vector<Reading>& readings, GamepadInput& pads) {
    std::vector<std::string> said;
    std::map<int, std::array<bool, kButtons>> held;
    for (const Reading& r : readings) {
        if (!r.connected) continue;
        if (r.mapping != "standard") {
            if (refused_.insert(r.index).second)
                said.push_back("gamepad " + std::to_string(r.index) +
                               " has a layout the browser does not know ('" + r.mapping +
                               "'); it is not read");
            continue;
        }
        // No entry means the pad was not fed last frame, so it is announced before its first axis
        // or button. held_ stays untouched throughout this loop, which keeps `was` valid.
        const auto was = held_.find(r.index);
        if (was == held_.end()) pads.connected(r.index);
        // An axis the reading lacks is fed as 0, so it rests instead of keeping an old value.
        for (std::size_t a = 0; a < kAxes.size(); ++a)
            pads.axisMoved(r.index, kAxes[a], a < r.axes.size() ? static_cast<float>(r.axes[a]) : 0.0f);
        std::array<bool, kButtons>& now = held[r.index];
        now.fill(false);
        for (std::size_t b = 0; b < kButtons; ++b) {
            if (b == kLeftTrigger || b == kRightTrigger) {
                const double value = b < r.values.size() ? r.values[b] : 0.0;
                pads.axisMoved(r.index, b == kLeftTrigger ? PadAxis::LeftTrigger : PadAxis::RightTrigger,
                               static_cast<float>(value));
                continue;
            }
            now[b] = b < r.pressed.size() && r.pressed[b];
            // A new pad counts as having held nothing, so a button already down when it appears is
            // told as a press.
            const bool before = was != held_.end() && was->second[b];
            if (kLayout[b] && now[b] != before) pads.buttonChanged(r.index, *kLayout[b], now[b]);
        }
    }
    // Also lets go a pad whose layout is no longer "standard", since it got no entry in `held`
    // either.
    for (const auto& [pad, buttons] : held_) {
        if (!held.count(pad)) pads.disconnected(pad);
    }
    held_ = std::move(held);
    // A pad unplugged and plugged in again is told about its layout again.
    std::erase_if(refused_, [&](int pad) {
        for (const Reading& r : readings) {
            if (r.index == pad && r.connected) return false;
        }
        return true;
    });
    return said;
}

}  // namespace haulroad::present
