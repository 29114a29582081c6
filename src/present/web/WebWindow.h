// The page's canvas as the presenter's window: a WebGL 2 context on #canvas and the Dear ImGui
// context on its OpenGL ES 3 backend. The canvas fills the page in portrait and landscape; each
// frame its drawing buffer is sized to its CSS size times the ratio the frame time allows
// (RenderScale), and the browser scales the picture up to the screen.
#pragma once

#include <emscripten/html5.h>

#include <string>

#include "present/PresentWindow.h"

namespace haulroad::present::web {

class WebWindow final : public PresentWindow {
  public:
    ~WebWindow() override;
    /// Creates the context; an empty string on success, else what failed (no WebGL 2, say).
    std::string open();
    /// Fits the canvas to the page at `ratio` canvas pixels per CSS pixel; call before each frame.
    void fitCanvas(double ratio);
    /// Canvas pixels per CSS pixel now (the page's input is scaled by it).
    double pixelRatio() const { return ratio_; }
    /// The device's own pixels per CSS pixel.
    static double devicePixelRatio();

    bool isOpen() const override { return context_ > 0; }
    void beginUiFrame() override;
    void renderUi() override;
    void swap() override {}
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }

  private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int width_ = 0, height_ = 0;
    double ratio_ = 1;
    double lastUiTime_ = 0;
    bool uiReady_ = false;
};

}  // namespace haulroad::present::web
