/*
 * Chooses a button by the geometry of the rects and remembers the choice as a name alone. A move
 * finds the focused element by matching that name among the focusable buttons, then has nearest
 * score the others from its rect. A name that matches nothing counts as no focus but is not erased
 * by the lookup: the focus returns if the button does before the next move, which otherwise starts
 * again from the top left.
 */
#include "present/PadFocus.h"

#include <cmath>
#include <limits>

namespace haulroad::present {
namespace {

struct Point {
    float x, y;
};

Point centre(const UiRect::Box& b) {
    return {b.x + b.w / 2, b.y + b.h / 2};
}

// Exact comparison suits a rect copied from the element itself; another button with an identical
// rect is skipped too.
bool same(const UiRect::Box& a, const UiRect::Box& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

const UiElement* PadFocus::nearest(const std::vector<const UiElement*>& buttons, const UiRect::Box& from,
                                   PadDirection d) {
    const Point c = centre(from);
    // No direction can be measured from such a centre; the nullptr makes move keep its focus.
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return nullptr;
    const UiElement* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const UiElement* e : buttons) {
        if (!e || same(e->rect, from)) continue;
        const Point p = centre(e->rect);
        const float dx = p.x - c.x, dy = p.y - c.y;  // y grows downwards
        float along = 0, across = 0;
        switch (d) {
            case PadDirection::Up:
                along = -dy, across = dx;
                break;
            case PadDirection::Down:
                along = dy, across = dx;
                break;
            case PadDirection::Left:
                along = -dx, across = dy;
                break;
            case PadDirection::Right:
                along = dx, across = dy;
                break;
        }
        if (!(along > 0)) continue;  // not that way (a NaN rect neither)
        // Pushing up from centre (100, 100), a button at (130, 60) scores 40 + 2 * 30 = 100 and
        // loses to one at (100, 10), which scores 90.
        const float score = along + 2 * std::fabs(across);
        // Strictly less, so a tie keeps the earlier button, and an infinite or NaN score is never
        // taken.
        if (score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    return best;
}

std::vector<const UiElement*> PadFocus::focusable(const UiTree& tree) {
    std::vector<const UiElement*> out;
    for (const UiElement& e : tree.elements()) {
        // The pointers lead into the tree's own elements, so they must not outlive it.
        if (e.kind == UiElement::Kind::Button && e.interactable && e.layer == tree.topLayer())
            out.push_back(&e);
    }
    return out;
}

bool PadFocus::navigates(const UiTree& tree) {
    for (const UiElement& e : tree.elements()) {
        if (e.layer != tree.topLayer() || !e.interactable) continue;
        if (e.kind == UiElement::Kind::Control) return false;
        if (e.kind == UiElement::Kind::Button && e.role == "drive") return false;
    }
    // Also reached when the top layer has nothing to press; a move there finds no button and
    // leaves the name empty.
    return true;
}

void PadFocus::move(const UiTree& tree, PadDirection d) {
    const std::vector<const UiElement*> buttons = focusable(tree);
    if (const UiElement* at = focused(tree)) {
        if (const UiElement* next = nearest(buttons, at->rect, d)) name_ = next->name;
        return;
    }
    // The first push lands on the button nearest the top-left corner, whichever way it pushed.
    const UiElement* first = nullptr;
    for (const UiElement* e : buttons) {
        // Nearest is judged by x + y: a button at (40, 10) beats one at (0, 60), 50 against 60.
        if (!first || e->rect.y + e->rect.x < first->rect.y + first->rect.x) first = e;
    }
    name_ = first ? first->name : std::string();
}

const UiElement* PadFocus::focused(const UiTree& tree) const {
    if (name_.empty()) return nullptr;
    for (const UiElement* e : focusable(tree)) {
        if (e->name == name_) return e;
    }
    return nullptr;
}

}  // namespace haulroad::present
