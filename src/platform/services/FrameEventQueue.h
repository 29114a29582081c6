// Work deferred by a whole number of frames. The simulated services use it so that every result
// of a request arrives from a later frame's pump, never from the request call itself.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace haulroad {

class FrameEventQueue {
  public:
    /// Runs `work` from the `frames`-th advanceFrame() from now (at least the next one).
    void after(int frames, std::function<void()> work);

    /// Runs the work that is due, in the order it was queued. Work queued while it runs waits for a
    /// later frame.
    void advanceFrame();

    std::size_t pending() const { return items_.size(); }
    void clear() { items_.clear(); }

  private:
    struct Item {
        std::int64_t due;
        std::function<void()> work;
    };
    std::int64_t frame_ = 0;
    std::vector<Item> items_;
};

}  // namespace haulroad
