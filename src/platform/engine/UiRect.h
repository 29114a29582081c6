// Where a UI element sits on the 1280 x 720 reference canvas that the window scales to its size.
// Headless runs ignore it; without one, the window lays the element out by itself.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class UiRect : public Component {
  public:
    static constexpr const char* kTypeName = "UiRect";
    static constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;
    static void describe(TypeBuilder<UiRect>& t);

    /// The canvas point the rect hangs from, as fractions of the canvas from its top-left corner:
    /// (0, 0) top-left, (0.5, 0.5) the middle, (1, 1) bottom-right.
    Vec2 anchor{0.5f, 0.5f};
    /// The rect's centre relative to the anchor, in canvas units, y down.
    Vec2 position{};
    /// Width and height in canvas units; a side of 0 or less lets the window size it to fit.
    Vec2 size{};

    struct Box {
        float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size, canvas units
    };
    /// The rect on the canvas. Values that are not finite count as 0, so a damaged rect lands in a
    /// corner instead of nowhere.
    Box box() const;
};

}  // namespace haulroad
