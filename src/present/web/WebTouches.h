// The page's touches as the engine's touch input: every finger on the canvas with its phase and
// its movement since the last frame, in canvas pixels with y up from the bottom edge (as touch
// positions are). One finger also drives the pointer as a mouse drag does on the desktop, so the
// feel is the same; two fingers reach the game as two touches (pinch and turn).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Input.h"

namespace haulroad::present::web {

class WebTouches {
  public:
    enum class Change { Down, Move, Up, Cancel };
    /// `x`, `y` in canvas pixels from the top-left corner, as the page reports them.
    void changed(std::int32_t finger, Change change, float x, float y);
    int fingersDown() const;
    /// This frame's touches for a canvas `height` pixels tall; then starts the next frame.
    std::vector<Touch> take(int height);

  private:
    struct Finger {
        std::int32_t id = 0;
        Vec2 position, delta;
        bool began = false, moved = false, ended = false, cancelled = false;
    };
    std::vector<Finger> fingers_;
};

}  // namespace haulroad::present::web
