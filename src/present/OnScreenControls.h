// The on-screen pedals and steering as the player's fingers hold them. Each finger (the mouse is
// one more) is followed by its id from the moment it goes down on a control until it is lifted:
// it holds whichever control lies under it now, so a thumb that slides off a control lets it go
// and one that rolls onto the next control presses that one. A finger that went down anywhere else
// is not the controls' and never becomes theirs. The controls are those the last frame showed (the
// UI tree), so a control that hides (the truck stops at a stand, the level ends) lets go at once.
// Knows no window library: the window and the browser both feed it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/UiRect.h"

namespace haulroad {
class SceneObject;
}

namespace haulroad::present {

class UiTree;

class OnScreenControls {
  public:
    /// The id the mouse button counts as, apart from every finger's.
    static constexpr std::int64_t kMouse = std::numeric_limits<std::int64_t>::min();

    /// Takes the controls the tree shows: those of its top layer that take presses.
    void place(const UiTree& tree);

    /// A finger went down at `x`, `y` (pixels from the top-left corner, as the tree's rects). True
    /// when it went down on a control: it is the controls' until it is lifted, and nothing else
    /// (a button, the camera) may take it.
    bool press(std::int64_t finger, float x, float y);
    /// True when the finger is the controls'.
    bool move(std::int64_t finger, float x, float y);
    /// True when the finger was the controls'.
    bool lift(std::int64_t finger);
    bool owns(std::int64_t finger) const;
    /// Lets every control go (the window lost its focus, the page was hidden).
    void releaseAll() { fingers_.clear(); }

    /// What the held controls hold `axis` at: their values added up (a control held by two
    /// fingers counts once), within -1 to 1; 0 when none holds it.
    float axis(std::string_view name) const;
    /// Every axis a placed control holds, held or not.
    std::vector<std::string> axes() const;
    /// The objects of the controls held now, for the drawing.
    std::vector<const SceneObject*> held() const;

  private:
    struct Pad {
        const SceneObject* object = nullptr;
        UiRect::Box rect;
        std::string axis;
        float value = 0;
    };
    struct Finger {
        std::int64_t id = 0;
        float x = 0, y = 0;
    };
    /// The control under the point; the one drawn last where two meet.
    const Pad* padAt(float x, float y) const;
    std::vector<const Pad*> heldPads() const;

    std::vector<Pad> pads_;
    std::vector<Finger> fingers_;
};

}  // namespace haulroad::present
