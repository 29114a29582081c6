// Draws a UiTree with Dear ImGui: each panel a window on the 1280 x 720 reference canvas scaled to
// the window, buttons flowing in rows as wide as the panel allows. A click is only recorded here;
// the caller runs it between frames, exactly as the scenario step `click` does, so that no binding
// runs in the middle of drawing.
#pragma once

#include <vector>

#include "platform/engine/Ref.h"
#include "present/UiTree.h"

namespace haulroad {
class UiButton;
}

namespace haulroad::present {

class UiPainter {
  public:
    static constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;
    /// The panel background, distinct from the sky and the ground so that a screenshot shows it.
    static constexpr float kPanelColor[4] = {0.11f, 0.15f, 0.3f, 0.94f};

    /// Draws every panel into the current ImGui frame for a window of `width` x `height` pixels.
    /// `acceptClicks` false (scripted runs) draws buttons without recording presses.
    void draw(const UiTree& tree, int width, int height, bool acceptClicks);

    /// Buttons pressed since the last call, in order.
    std::vector<Ref<UiButton>> takeClicks();

    /// The scale from the reference canvas to a window of that size (the smaller of the two ratios).
    static float canvasScale(int width, int height);

  private:
    std::vector<Ref<UiButton>> clicks_;
};

}  // namespace haulroad::present
