// The page's pointer as the UI sees it. The UI library reads the button's state once a frame, so a
// tap whose touch starts and ends between two frames (a quick tap on a phone) would never be seen
// pressed: the changes wait here and reach the UI one press or release a frame, in order, each with
// the position it happened at.
#pragma once

#include <deque>

struct ImGuiIO;

namespace haulroad::present::web {

class UiPointerQueue {
  public:
    /// The pointer moved to `x`, `y` (canvas pixels from the top-left corner).
    void moved(float x, float y);
    /// The button went down or up at `x`, `y`.
    void button(float x, float y, bool down);
    /// Hands the UI the moves up to the next press or release and that change, if any; call once a
    /// frame before the UI's frame starts.
    void applyTo(ImGuiIO& io);
    bool empty() const { return changes_.empty(); }

  private:
    struct Change {
        float x = 0, y = 0;
        bool isButton = false, down = false;
    };
    std::deque<Change> changes_;
};

}  // namespace haulroad::present::web
