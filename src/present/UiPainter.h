// Draws a UiTree with Dear ImGui's draw lists as a phone game's screens look: panels as rounded
// cards, dialogs over a dimmed window, buttons as large tiles with their caption centred, images
// from their textures, text in the UI font scaled with the window. The painter takes the presses
// itself: a press counts when the pointer goes down and up on the same button of the top layer, and
// is only recorded here; the caller runs it between frames, exactly as the scenario step `click`
// does, so that no binding runs in the middle of drawing.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "present/UiTree.h"

struct ImFont;

namespace haulroad {
class UiButton;
class SceneObject;
}  // namespace haulroad

namespace haulroad::present {

class UiTextures;

class UiPainter {
  public:
    /// The panel background, distinct from the sky and the ground so that a screenshot shows it.
    static constexpr float kPanelColor[4] = {0.11f, 0.15f, 0.3f, 0.94f};

    /// Adds the UI font to ImGui's atlas at a few sizes; call before the first UI frame. Without
    /// the font file the built-in font serves, scaled.
    static void loadFonts();
    /// The width of a line of `text` drawn `px` high in the UI font.
    static float measure(const std::string& text, float px);

    /// Draws every element into the current ImGui frame of a `width` x `height` window.
    /// `acceptClicks` false (scripted runs) draws buttons without taking presses.
    void draw(const UiTree& tree, int width, int height, bool acceptClicks, UiTextures& textures);

    /// A press that did not come from the pointer (a bound key, the window losing its focus).
    void queueClick(Ref<UiButton> b) { clicks_.push_back(std::move(b)); }

    /// Buttons pressed since the last call, in order.
    std::vector<Ref<UiButton>> takeClicks();

    /// Whether a touch of several fingers (a pinch, a turn) is, or was since the last frame, on the
    /// screen (TouchPointer): the frames drawn while it holds start no press, and a press already
    /// held ends without a click, however the fingers lift.
    void setTouchGesture(bool on) { touchGesture_ = on; }

  private:
    const UiElement* hoveredButton(const UiTree& tree) const;
    void drawElement(const UiElement& e, bool hovered, bool held, UiTextures& textures) const;

    std::vector<Ref<UiButton>> clicks_;
    const SceneObject* pressed_ = nullptr;  // the button the pointer went down on
    bool touchGesture_ = false;
};

}  // namespace haulroad::present
