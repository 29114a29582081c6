/*
 * Keeps the last known state of each gamepad and turns it into axis amounts and one-time presses.
 * Device events write clamped values into pads_; addAxes and takePresses read them back through
 * the bound sources, both by way of strongest, so the pad pushed furthest decides. addAxes changes
 * nothing here, while takePresses consumes: it clears latched presses and used_, and stores the
 * held and pushed states its next call compares with.
 */
#include "present/GamepadInput.h"

#include <algorithm>
#include <cmath>

namespace haulroad::present {
namespace {

// Names that padSourceNamed does not know are dropped, so a list can come out empty; strongest
// then gives 0. The pointers are not owned here.
std::vector<const PadSource*> sourcesOf(const std::vector<std::string>& names) {
    std::vector<const PadSource*> out;
    for (const std::string& n : names) {
        if (const PadSource* s = padSourceNamed(n)) out.push_back(s);
    }
    return out;
}

// An axis past half way counts as pushed, as a key held down.
constexpr float kPushed = 0.5f;

}  // namespace

void GamepadInput::setBindings(const InputAxes& bindings) {
    bindings_.clear();
    for (const AxisBinding& a : bindings.axes) {
        if (a.padPositive.empty() && a.padNegative.empty()) continue;
        bindings_.push_back({a.name, sourcesOf(a.padPositive), sourcesOf(a.padNegative)});
    }
    const GamepadBindings& g = bindings.gamepad;
    const std::vector<std::string>* lists[kButtonUses] = {&g.drive, &g.pause, &g.up,   &g.down,
                                                          &g.left,  &g.right, &g.press};
    // The order of lists must match ButtonUse, since the index is the use.
    for (int i = 0; i < kButtonUses; ++i) buttons_[static_cast<std::size_t>(i)] = {sourcesOf(*lists[i])};
    const float dz = bindings.gamepad.deadZone;
    // The 0.9 limit keeps the divisor in amount at 0.1 or more; a NaN would pass through clamp,
    // hence the finite test.
    deadZone_ = std::isfinite(dz) ? std::clamp(dz, 0.0f, 0.9f) : 0.2f;
}

void GamepadInput::connected(int pad) {
    // A pad already known keeps its state.
    pads_.try_emplace(pad);
}

void GamepadInput::disconnected(int pad) {
    pads_.erase(pad);
}

void GamepadInput::axisMoved(int pad, PadAxis axis, float value) {
    const auto i = static_cast<std::size_t>(axis);
    if (i >= kPadAxes) return;
    const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
    const float v = std::isfinite(value) ? value : 0.0f;
    const float clamped = std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
    pads_[pad].axes[i] = clamped;
    if (std::fabs(clamped) > deadZone_) used_ = true;
}

void GamepadInput::buttonChanged(int pad, PadButton button, bool down) {
    const auto i = static_cast<std::size_t>(button);
    if (i >= kPadButtons) return;
    Pad& p = pads_[pad];
    p.buttons[i] = down;
    if (!down) return;
    used_ = true;
    // A press shorter than a frame still counts.
    for (Button& b : buttons_) {
        // Only button sources latch here; a stick or trigger bound as a button counts by its
        // position when takePresses runs.
        if (std::find_if(b.sources.begin(), b.sources.end(), [&](const PadSource* s) {
                return s->isButton && s->index == static_cast<int>(i);
            }) != b.sources.end())
            b.pressed = true;
    }
}

void GamepadInput::releaseAll() {
    for (auto& [id, pad] : pads_) pad = Pad{};
}

float GamepadInput::amount(const Pad& pad, const PadSource& s) const {
    if (s.isButton) {
        const auto i = static_cast<std::size_t>(s.index);
        return i < kPadButtons && pad.buttons[i] ? 1.0f : 0.0f;
    }
    const auto i = static_cast<std::size_t>(s.index);
    if (i >= kPadAxes) return 0;
    // With sign -1 a stick at -0.6 counts as 0.6, and a dead zone of 0.2 leaves (0.6 - 0.2) / 0.8
    // = 0.5.
    const float along = pad.axes[i] * s.sign;
    if (along <= deadZone_) return 0;
    // Rescaled past the dead zone, so a small push is a small value rather than a jump.
    return std::min(1.0f, (along - deadZone_) / (1.0f - deadZone_));
}

float GamepadInput::strongest(const std::vector<const PadSource*>& sources) const {
    float best = 0;
    for (const auto& [id, pad] : pads_) {
        for (const PadSource* s : sources) best = std::max(best, amount(pad, *s));
    }
    return best;
}

// The threshold applies after rescaling: with a dead zone of 0.2, half way is a raw travel of 0.6.
bool GamepadInput::anyPressed(const std::vector<const PadSource*>& sources) const {
    return strongest(sources) >= kPushed;
}

void GamepadInput::addAxes(std::map<std::string, float, std::less<>>& axes) const {
    // Adds to what the caller already holds, without clamping the sum; equal pushes both ways
    // cancel out.
    for (const Binding& b : bindings_) axes[b.axis] += strongest(b.positive) - strongest(b.negative);
}

bool GamepadInput::took(Button& b) const {
    // A trigger or stick bound as a button presses it when pushed past half way.
    const bool held = anyPressed(b.sources);
    // A latched press counts even if already released; otherwise only the change from not held to
    // held does.
    const bool out = b.pressed || (held && !b.held);
    b.held = held;
    b.pressed = false;
    return out;
}

GamepadInput::Presses GamepadInput::takePresses() {
    Presses out;
    out.drive = took(buttons_[Drive]);
    out.pause = took(buttons_[Pause]);
    out.press = took(buttons_[Press]);
    const std::pair<ButtonUse, PadDirection> ways[] = {{Up, PadDirection::Up},
                                                       {Down, PadDirection::Down},
                                                       {Left, PadDirection::Left},
                                                       {Right, PadDirection::Right}};
    for (const auto& [use, d] : ways) {
        if (took(buttons_[use])) out.moves.push_back(d);
    }
    out.used = used_;
    used_ = false;
    for (const Binding& b : bindings_) {
        const bool pushed = strongest(b.positive) - strongest(b.negative) >= kPushed;
        // A name seen for the first time starts as false, so its first push is reported.
        bool& last = pushedLast_[b.axis];
        if (pushed && !last) out.pushed.push_back(b.axis);
        last = pushed;
    }
    return out;
}

}  // namespace haulroad::present
