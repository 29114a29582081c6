/*
 * Keeps two lists, the controls of the last placed tree and the fingers now down, and joins them
 * only when asked: heldPads looks up each finger's stored position among the current pads. No link
 * from finger to pad is stored, so a new place or a move changes what axis and held report with no
 * further bookkeeping. A press is tested against the pads of that moment, so place has to come
 * first.
 */
#include "present/OnScreenControls.h"

#include <algorithm>

#include "present/UiTree.h"

namespace haulroad::present {

void OnScreenControls::place(const UiTree& tree) {
    // The fingers stay: one whose control vanished is still owned, and holds again if a control
    // comes back under it.
    pads_.clear();
    for (const UiElement& e : tree.elements()) {
        if (e.kind != UiElement::Kind::Control || !e.interactable || e.layer != tree.topLayer()) continue;
        pads_.push_back({e.object, e.rect, e.axis, e.value});
    }
}

const OnScreenControls::Pad* OnScreenControls::padAt(float x, float y) const {
    for (auto it = pads_.rbegin(); it != pads_.rend(); ++it) {
        if (it->rect.contains(x, y)) return &*it;
    }
    return nullptr;
}

bool OnScreenControls::press(std::int64_t finger, float x, float y) {
    if (owns(finger)) return move(finger, x, y);  // a second down without an up: the same finger
    if (!padAt(x, y)) return false;
    // Added only when owns said no, so ids stay unique and move can stop at its first match.
    fingers_.push_back({finger, x, y});
    return true;
}

bool OnScreenControls::move(std::int64_t finger, float x, float y) {
    for (Finger& f : fingers_) {
        if (f.id != finger) continue;
        f.x = x;
        f.y = y;
        return true;
    }
    return false;
}

bool OnScreenControls::lift(std::int64_t finger) {
    return std::erase_if(fingers_, [&](const Finger& f) { return f.id == finger; }) > 0;
}

bool OnScreenControls::owns(std::int64_t finger) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
}

std::vector<const OnScreenControls::Pad*> OnScreenControls::heldPads() const {
    std::vector<const Pad*> out;
    for (const Finger& f : fingers_) {
        const Pad* p = padAt(f.x, f.y);
        // Pads are told apart by address, which is good only until the next place refills the
        // list.
        if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

float OnScreenControls::axis(std::string_view name) const {
    float sum = 0;
    for (const Pad* p : heldPads()) {
        if (p->axis == name) sum += p->value;
    }
    // Two pads of 1 on one axis add up to 2 and give 1; pads of 1 and -1 cancel to 0.
    return std::clamp(sum, -1.0f, 1.0f);
}

std::vector<std::string> OnScreenControls::axes() const {
    std::vector<std::string> out;
    for (const Pad& p : pads_) {
        if (std::find(out.begin(), out.end(), p.axis) == out.end()) out.push_back(p.axis);
    }
    return out;
}

std::vector<const SceneObject*> OnScreenControls::held() const {
    std::vector<const SceneObject*> out;
    for (const Pad* p : heldPads()) out.push_back(p->object);
    return out;
}

}  // namespace haulroad::present
