/*
 * Folds the page's finger events into one record per finger and hands the records out once a frame
 * as engine touches. changed() adds up movement and sets flags between frames; take() turns the
 * flags into phases, drops the fingers whose end it has reported and clears the per-frame part.
 * Both share fingers_, so take() belongs once in a frame: a second call would report the same
 * fingers with no movement.
 */
#include "present/web/WebTouches.h"

#include <algorithm>

#include "present/DesktopInput.h"

namespace haulroad::present::web {

void WebTouches::changed(std::int32_t finger, Change change, float x, float y) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == finger; });
    if (change == Change::Down) {
        if (it == fingers_.end()) it = fingers_.insert(fingers_.end(), Finger{finger, {x, y}, {}});
        it->position = {x, y};
        it->began = true;
        // An id that comes down again before its end was taken restarts its old record, so
        // fingers_ holds each id once.
        it->ended = it->cancelled = false;
        return;
    }
    if (it == fingers_.end()) return;  // a finger that went down before the page listened
    // Page y runs down and touch y runs up, so a move from y 100 to 90 adds +10.
    it->delta = it->delta + Vec2{x - it->position.x, -(y - it->position.y)};
    it->position = {x, y};
    it->moved = true;
    if (change == Change::Up) it->ended = true;
    if (change == Change::Cancel) it->cancelled = true;
}

int WebTouches::fingersDown() const {
    return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(),
                                          [](const Finger& f) { return !f.ended && !f.cancelled; }));
}

std::optional<Vec2> WebTouches::position(std::int32_t finger) const {
    for (const Finger& f : fingers_) {
        if (f.id == finger && !f.ended && !f.cancelled) return f.position;
    }
    return std::nullopt;
}

std::vector<Touch> WebTouches::take(int width, int height) {
    // Pixels into the reference unit; a canvas of no width moves nothing.
    const float unit = width > 0 ? DesktopInput::kDragUnitsAcrossWidth / static_cast<float>(width) : 0.0f;
    std::vector<Touch> out;
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = {f.position.x, static_cast<float>(height) - f.position.y};
        t.deltaPosition = f.began ? Vec2{} : f.delta * unit;
        // Began outranks an end in the same frame; the end flag outlives the reset below and is
        // reported by the next call.
        if (f.began) {
            t.phase = TouchPhase::Began;
        } else if (f.cancelled) {
            t.phase = TouchPhase::Cancelled;
        } else if (f.ended) {
            t.phase = TouchPhase::Ended;
        } else {
            t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        out.push_back(t);
    }
    // A finger that began and ended within one frame shows its start now and its end next frame.
    std::erase_if(fingers_, [](const Finger& f) { return !f.began && (f.ended || f.cancelled); });
    for (Finger& f : fingers_) {
        f.began = f.moved = false;
        f.delta = {};
    }
    return out;
}

}  // namespace haulroad::present::web
