// What the presenter needs of the surface it draws on: a GL context with a UI frame around each
// picture. The desktop window (SDL2) and the page's canvas (WebGL 2) both offer it.
#pragma once

namespace haulroad::present {

class PresentWindow {
  public:
    virtual ~PresentWindow() = default;
    virtual bool isOpen() const = 0;
    /// Starts a UI frame; call once before drawing widgets.
    virtual void beginUiFrame() = 0;
    /// Draws the UI built since beginUiFrame over the scene.
    virtual void renderUi() = 0;
    /// Shows the picture (the browser shows it when the frame's callback returns).
    virtual void swap() = 0;
    /// The size of the drawable surface in pixels (may differ from the window size on high-DPI).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
};

}  // namespace haulroad::present
