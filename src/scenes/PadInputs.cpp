/*
 * Keeps one constant table of the pad inputs a binding may name and searches it by name. Two small
 * builders fill its entries: isButton tells whether an entry's index is a PadButton or a PadAxis.
 * The lookup and the list of names both read that table, so a new entry shows up in both.
 */
#include "scenes/PadInputs.h"

namespace haulroad {
namespace {

PadSource button(const char* name, PadButton b) {
    return {name, true, static_cast<int>(b), 1};
}

// A stick axis has two entries, one per sign: "Left Stick Up" is LeftY with -1, since y grows
// downwards. A trigger runs from 0 to 1, so it has one, with +1.
PadSource axis(const char* name, PadAxis a, float sign) {
    return {name, false, static_cast<int>(a), sign};
}

}  // namespace

const std::vector<PadSource>& padSources() {
    // Built on the first call and never changed, so the pointers padSourceNamed returns stay
    // valid.
    static const std::vector<PadSource> sources = {
        button("A", PadButton::South),
        button("B", PadButton::East),
        button("X", PadButton::West),
        button("Y", PadButton::North),
        button("Back", PadButton::Back),
        button("Guide", PadButton::Guide),
        button("Start", PadButton::Start),
        button("Left Stick Press", PadButton::LeftStick),
        button("Right Stick Press", PadButton::RightStick),
        button("Left Shoulder", PadButton::LeftShoulder),
        button("Right Shoulder", PadButton::RightShoulder),
        button("D-Pad Up", PadButton::DPadUp),
        button("D-Pad Down", PadButton::DPadDown),
        button("D-Pad Left", PadButton::DPadLeft),
        button("D-Pad Right", PadButton::DPadRight),
        axis("Left Stick Left", PadAxis::LeftX, -1),
        axis("Left Stick Right", PadAxis::LeftX, 1),
        axis("Left Stick Up", PadAxis::LeftY, -1),
        axis("Left Stick Down", PadAxis::LeftY, 1),
        axis("Right Stick Left", PadAxis::RightX, -1),
        axis("Right Stick Right", PadAxis::RightX, 1),
        axis("Right Stick Up", PadAxis::RightY, -1),
        axis("Right Stick Down", PadAxis::RightY, 1),
        axis("Left Trigger", PadAxis::LeftTrigger, 1),
        axis("Right Trigger", PadAxis::RightTrigger, 1),
    };
    return sources;
}

const PadSource* padSourceNamed(std::string_view name) {
    for (const PadSource& s : padSources()) {
        // The match is exact, case included: "start" does not find "Start".
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::vector<std::string> padSourceNames() {
    std::vector<std::string> out;
    for (const PadSource& s : padSources()) out.push_back(s.name);
    return out;
}

}  // namespace haulroad
