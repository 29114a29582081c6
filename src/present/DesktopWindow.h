// The desktop window: SDL2 with an OpenGL 3.3 core context and the Dear ImGui context on its SDL2
// and OpenGL3 backends. One per program; opening fails with a message (no display, no GL 3.3)
// instead of exiting, so the caller can say what to do instead.
#pragma once

#include <string>

#include "present/PresentWindow.h"

struct SDL_Window;
typedef union SDL_Event SDL_Event;

namespace haulroad::present {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Wait for the display's refresh on each swap; off for scripted runs and benchmarks.
    bool vsync = true;
    bool hidden = false;  // benchmarks draw without showing anything
    std::string title = "Haulroad";
};

class DesktopWindow final : public PresentWindow {
  public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Opens the window and its context. Returns an empty string on success, else what failed.
    /// Without a display it fails, even where SDL would fall back to a driver that shows nothing.
    std::string open(const WindowOptions& options);

    /// Why the video driver SDL chose (`driver`) shows the player nothing, or an empty string when
    /// it is a display. SDL falls back to its "offscreen" (and "dummy") driver when no display is
    /// reachable; that is a display only when asked for by name (`requested`, the value of
    /// SDL_VIDEODRIVER, null when unset), as the window tests may.
    static std::string invisibleDriver(const char* driver, const char* requested);
    bool isOpen() const override { return window_ != nullptr; }

    /// Hands an event to the UI first; true when the UI wants it for itself.
    bool uiTakesEvent(const SDL_Event& event) const;
    /// Starts a UI frame; call once before drawing widgets.
    void beginUiFrame() override;
    /// Draws the UI built since beginUiFrame over the scene.
    void renderUi() override;
    void swap() override;

    /// The size of the drawable surface in pixels (may differ from the window size on high-DPI).
    int drawableWidth() const override;
    int drawableHeight() const override;
    SDL_Window* sdlWindow() const { return window_; }
    /// The renderer string of the OpenGL driver, e.g. "llvmpipe".
    std::string glRenderer() const;

  private:
    void close();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool uiReady_ = false;
    bool sdlStarted_ = false;
};

}  // namespace haulroad::present
