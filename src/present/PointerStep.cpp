/*
 * Turns the words of one script line into a PointerStep, reading device, action, finger ID and
 * target in that order. Mouse and finger lines differ only by the ID, so an index marks where the
 * target starts and one reader serves both. This is parsing alone: an axis name is not compared
 * with any control, and places stay fractions of the window.
 */
#include "present/PointerStep.h"

#include <charconv>
#include <cmath>

#include "platform/services/NumberText.h"

namespace haulroad::present {
namespace {

constexpr const char* kTargets =
    "TARGET is X Y (fractions of the window from its top-left corner, 0 to 1) or AXIS+ / AXIS- (the "
    "on-screen control that holds AXIS that way)";

// The whole word has to be the number, so "0.5x" is refused, while 0 and 1 themselves pass. The
// finite test is needed because a NaN would slip through both range comparisons. `out` is left
// alone on failure.
bool readFraction(const std::string& text, float& out) {
    float v = 0;
    const NumberRead r = readFloatText(text, v);
    if (text.empty() || r.ec != std::errc() || r.used != text.size() || !std::isfinite(v) || v < 0 || v > 1)
        return false;
    out = v;
    return true;
}

bool readTarget(const std::vector<std::string>& words, std::size_t at, PointerStep& step,
                std::string& error) {
    // The caller makes sure that `at` is at most the word count, or this unsigned difference would
    // wrap. The number of words left picks the form: one is a control, two are a place.
    const std::size_t left = words.size() - at;
    if (left == 1) {
        const std::string& t = words[at];
        // A lone "+" has no axis name and is refused. "Vertical+" gives the axis "Vertical" with
        // positive set; only the last character counts as the sign.
        if (t.size() < 2 || (t.back() != '+' && t.back() != '-')) {
            error = "'" + t + "' is no target: " + kTargets;
            return false;
        }
        step.onControl = true;
        step.axis = t.substr(0, t.size() - 1);
        step.positive = t.back() == '+';
    } else if (left == 2) {
        if (!readFraction(words[at], step.x) || !readFraction(words[at + 1], step.y)) {
            error = "'" + words[at] + " " + words[at + 1] + "' is no place in the window: " + kTargets;
            return false;
        }
    } else {
        error = std::string("the step needs one target: ") + kTargets;
        return false;
    }
    step.hasTarget = true;
    return true;
}

}  // namespace

bool isPointerStep(const std::string& word) {
    return word == "mouse" || word == "finger";
}

std::optional<PointerStep> readPointerStep(const std::vector<std::string>& words, std::string& error) {
    PointerStep step;
    // Any first word but "finger" is read as the mouse, so callers test the line with
    // isPointerStep first.
    const bool finger = !words.empty() && words[0] == "finger";
    step.device = finger ? PointerStep::Device::Finger : PointerStep::Device::Mouse;
    const std::string usage = finger ? "finger takes down ID TARGET, move ID TARGET or up ID"
                                     : "mouse takes down TARGET, move TARGET or up";
    if (words.size() < 2) {
        error = usage;
        return std::nullopt;
    }
    const std::string& action = words[1];
    if (action == "down") {
        step.action = PointerStep::Action::Down;
    } else if (action == "move") {
        step.action = PointerStep::Action::Move;
    } else if (action == "up") {
        step.action = PointerStep::Action::Up;
    } else {
        error = "'" + action + "' is no " + words[0] + " action: " + usage;
        return std::nullopt;
    }
    std::size_t at = 2;
    if (finger) {
        const std::string id = words.size() > 2 ? words[2] : std::string();
        std::int64_t value = -1;
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
        // The end test refuses "3a", the sign test "-1", and the error code a number too large for
        // 64 bits.
        if (id.empty() || ec != std::errc() || end != id.data() + id.size() || value < 0) {
            error = "a finger's ID is a whole number, 0 or more: " + usage;
            return std::nullopt;
        }
        step.finger = value;
        at = 3;
    }
    if (step.action == PointerStep::Action::Up) {
        if (words.size() != at) {
            error = usage + " (up lifts where it is: no target)";
            return std::nullopt;
        }
        return step;
    }
    if (!readTarget(words, at, step, error)) {
        // Puts the device and action before the target's own message, as in "mouse down: the step
        // needs one target".
        error = words[0] + " " + action + ": " + error;
        return std::nullopt;
    }
    return step;
}

}  // namespace haulroad::present
