// The page's canvas as the presenter's window: a WebGL 2 context on #canvas and the Dear ImGui
// context on its OpenGL ES 3 backend. The canvas fills the page; each frame it is sized to its CSS
// size times the device pixel ratio, so it is sharp on a phone in portrait and landscape.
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
    /// Fits the canvas to the page; call before each frame.
    void fitCanvas();
    double pixelRatio() const { return ratio_; }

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
