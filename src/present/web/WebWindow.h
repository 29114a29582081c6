// The page's canvas as the presenter's window: a WebGL 2 context on #canvas and the Dear ImGui
// context drawn by WebUiRenderer. The canvas fills the page in portrait and landscape; each
// frame its drawing buffer is sized to its CSS size times the ratio the frame time allows
// (RenderScale), and the browser scales the picture up to the screen.
#pragma once

#include <emscripten/html5.h>

#include <deque>
#include <string>

#include "present/PresentWindow.h"
#include "present/web/WebUiRenderer.h"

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
    /// Marks the end of a frame's drawing (the browser shows it when the frame's callback returns).
    void swap() override;
    /// False while the GPU still works on kFramesAhead frames handed to it: the page skips the
    /// frame rather than queue more. A browser runs its frame callbacks whatever the GPU's
    /// backlog (without vsync, as under test, at once), and a frame that only waits behind
    /// others would show input late.
    bool readyForFrame();
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }

    /// Frames drawn ahead of the GPU at most: two, so that one frame's logic runs while the GPU
    /// draws the one before.
    static constexpr std::size_t kFramesAhead = 2;

  private:
    /// True when the frame before this one has been drawn (or none is known).
    bool previousFrameDrawn();

    struct Fence {
        void* sync;     // a GLsync
        double issued;  // ms of emscripten_get_now
    };
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::deque<Fence> inFlight_;
    int width_ = 0, height_ = 0;
    double ratio_ = 1;
    double lastUiTime_ = 0;
    bool uiReady_ = false;
    WebUiRenderer ui_;
};

}  // namespace haulroad::present::web
