// Frame-counted deferral for the simulated services.
#include "platform/services/FrameEventQueue.h"

#include <algorithm>
#include <iterator>

namespace haulroad {

void FrameEventQueue::after(int frames, std::function<void()> work) {
    // Zero or negative counts become 1. At frame 5, after(2) is due at 7, the second pump from
    // now.
    items_.push_back({frame_ + std::max(frames, 1), std::move(work)});
}

void FrameEventQueue::advanceFrame() {
    ++frame_;
    std::vector<Item> due;
    auto split =
        std::stable_partition(items_.begin(), items_.end(), [this](const Item& i) { return i.due > frame_; });
    // Due items leave items_ before any runs, since work may call after() and grow that vector.
    std::move(split, items_.end(), std::back_inserter(due));
    items_.erase(split, items_.end());
    for (auto& item : due) item.work();
}

}  // namespace haulroad
