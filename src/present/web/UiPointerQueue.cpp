#include "present/web/UiPointerQueue.h"

#include <imgui.h>

namespace haulroad::present::web {

namespace {
// A page that stops drawing (a hidden tab) must not pile up changes without end.
constexpr std::size_t kMostChanges = 256;
}  // namespace

void UiPointerQueue::moved(float x, float y) {
    // Moves in a row are one move: only the last position counts.
    if (!changes_.empty() && !changes_.back().isButton) {
        changes_.back().x = x;
        changes_.back().y = y;
        return;
    }
    if (changes_.size() < kMostChanges) changes_.push_back({x, y, false, false});
}

void UiPointerQueue::button(float x, float y, bool down) {
    if (changes_.size() >= kMostChanges) changes_.pop_front();
    changes_.push_back({x, y, true, down});
}

void UiPointerQueue::applyTo(ImGuiIO& io) {
    while (!changes_.empty()) {
        const Change c = changes_.front();
        changes_.pop_front();
        io.MousePos = ImVec2(c.x, c.y);
        if (c.isButton) {
            io.MouseDown[0] = c.down;
            return;  // the next press or release waits for the next frame
        }
    }
}

}  // namespace haulroad::present::web
