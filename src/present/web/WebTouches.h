// The page's touches as the engine's touch input: every finger on the canvas with its phase, its
// position in canvas pixels with y up from the bottom edge (as touch positions are) and its
// movement since the last frame in the desktop's reference unit (DesktopInput: the same count
// across the screen's width whatever its pixels), so a pinch feels the same on every phone. One
// finger also drives the pointer as a mouse drag does on the desktop; two fingers reach the game as
// two touches (pinch and turn).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Input.h"

namespace haulroad::present::web {

class WebTouches {
  public:
    enum class Change { Down, Move, Up, Cancel };
    /// `x`, `y` in canvas pixels from the top-left corner, as the page reports them.
    void changed(std::int32_t finger, Change change, float x, float y);
    int fingersDown() const;
    /// Where `finger` was last seen (page pixels from the top-left corner), if it is down.
    std::optional<Vec2> position(std::int32_t finger) const;
    /// This frame's touches on a canvas of `width` by `height` pixels; then starts the next frame.
    std::vector<Touch> take(int width, int height);

  private:
    struct Finger {
        std::int32_t id = 0;
        Vec2 position, delta;
        bool began = false, moved = false, ended = false, cancelled = false;
    };
    std::vector<Finger> fingers_;
};

}  // namespace haulroad::present::web
