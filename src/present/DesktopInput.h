// Keyboard and mouse as the engine's input sees them. The window hands over what happened since the
// last frame; apply() writes it into the engine's Input before the frame runs:
//   - arrow keys or WASD -> the axes "Vertical" (up/W +1, down/S -1) and "Horizontal" (right/D +1,
//     left/A -1); both keys of a pair held cancel out
//   - the left mouse button -> touch 0 (began, moved, stationary, ended), its position in window
//     pixels with y up from the bottom edge, as touch positions are
//   - mouse motion and the wheel -> "Mouse X", "Mouse Y" and "Mouse ScrollWheel" for one frame
// Movements (a touch's delta, the motion axes) are in one reference unit whatever the screen:
// kDragUnitsAcrossWidth of them across the window's width, so that a drag across the screen turns
// the orbit camera (a unit times 175 x 0.02 degrees) half a circle on a desktop as on a phone.
// Knows no window library, so tests drive it directly.
#pragma once

#include "platform/engine/Input.h"

namespace haulroad::present {

class DesktopInput {
  public:
    static constexpr const char* kVertical = "Vertical";
    static constexpr const char* kHorizontal = "Horizontal";
    /// Movement units across the whole width of the window: 180 degrees over the orbit camera's
    /// 175 x 0.02 degrees a unit.
    static constexpr float kDragUnitsAcrossWidth = 180.0f / (175.0f * 0.02f);
    /// Axis units per notch of the wheel.
    static constexpr float kWheelPerNotch = 0.1f;

    enum class Key { Up, Down, Left, Right };

    void keyChanged(Key key, bool down);
    /// `x`, `y` in window pixels from the top-left corner, as windows report them.
    void buttonChanged(bool down, float x, float y);
    void pointerMoved(float x, float y, float dx, float dy);
    void wheel(float notches);
    /// Forgets held keys and the button (the window lost focus).
    void releaseAll();

    /// Writes this frame's input for a window `width` by `height` pixels, then starts the next frame.
    void apply(Input& input, int width, int height);

  private:
    bool keys_[4] = {false, false, false, false};
    bool buttonDown_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false, movedThisFrame_ = false;
    Vec2 pointer_, touchDelta_;
    float motionX_ = 0, motionY_ = 0, wheel_ = 0;
};

}  // namespace haulroad::present
