// Which finger of a touch screen is the UI's pointer, the one that presses buttons as the mouse
// does: the first finger down that the on-screen controls do not hold, while it is the only one.
// A second such finger makes the touch a gesture (a pinch, a turn with two fingers): the pointer
// leaves at once, away from every button, so no button takes the press however the fingers lift,
// and no finger is the pointer again until every one of them is up. A finger on a control is not
// counted (DesktopInput::finger takes it first), so a thumb on the throttle and a tap on Pause
// with the other hand is still a tap. Knows no window library: the window and the browser both
// feed it and hand its steps to their UI.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace haulroad::present {

class TouchPointer {
  public:
    /// What the UI's pointer does after a finger's change.
    enum class Step {
        None,     // nothing: the finger is not the pointer
        Press,    // the pointer goes down at the finger's place
        Move,     // the pointer, held down, moves to the finger's place
        Release,  // the pointer is let go at the finger's place: a tap or a drag ends
        Leave,    // a gesture began: the pointer is let go away from every button (off the window)
    };

    Step down(std::int64_t finger);
    Step move(std::int64_t finger);
    /// A finger lifted or its touch was cancelled.
    Step up(std::int64_t finger);
    /// Every finger is gone (the window lost its focus, the page was hidden): a press in progress
    /// leaves, as for a gesture.
    Step releaseAll();

    /// Fingers down that are not the controls'.
    std::size_t fingersDown() const { return fingers_.size(); }
    /// Whether a gesture is on: fingers are down and none of them is the pointer.
    bool gesture() const { return !fingers_.empty() && !pointer_; }

  private:
    std::vector<std::int64_t> fingers_;
    std::optional<std::int64_t> pointer_;
};

}  // namespace haulroad::present
