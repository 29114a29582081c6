// The window as a presentation backend: each frame it reads the scene and its UI, draws them (3D
// scene, panels, the desktop overlays, the F3 debug overlay) and shows the result. Button presses
// are queued for the program to run between frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "present/DesktopOverlays.h"
#include "present/DesktopWindow.h"
#include "present/GlSceneRenderer.h"
#include "present/SceneDrawList.h"
#include "present/UiPainter.h"
#include "present/UiTree.h"

namespace haulroad {
class Engine;
}

namespace haulroad::present {

struct FrameStats {
    double frameMs = 0;   // wall time between the last two presented frames
    double renderMs = 0;  // time spent reading the scene and drawing it, the swap excluded
    int drawCalls = 0;    // scene draw calls of the last frame (the UI's own not counted)
    std::int64_t frames = 0;
};

class WindowPresenter {
  public:
    WindowPresenter(DesktopWindow& window, Engine& engine);

    /// Prepares the renderer; returns what failed, or an empty string.
    std::string start();
    /// Draws the frame and shows it.
    void present();
    /// Draws the frame into the back buffer without showing it.
    void render();
    /// Draws the current frame, writes it as a PNG file and shows it. Returns what failed, or an
    /// empty string.
    std::string screenshot(const std::string& path);

    /// Scripted runs draw buttons but take no presses, so only the script drives the game.
    void setAcceptClicks(bool on) { acceptClicks_ = on; }
    std::vector<Ref<UiButton>> takeClicks() { return painter_.takeClicks(); }
    void toggleDebugOverlay() { debugOverlay_ = !debugOverlay_; }
    bool debugOverlay() const { return debugOverlay_; }
    DesktopOverlays& overlays() { return overlays_; }
    const FrameStats& stats() const { return stats_; }

  private:
    void drawDebugOverlay();

    DesktopWindow& window_;
    Engine& engine_;
    GlSceneRenderer renderer_;
    SceneDrawList drawList_;
    UiTree uiTree_;
    UiPainter painter_;
    DesktopOverlays overlays_;
    FrameStats stats_;
    bool acceptClicks_ = true;
    bool debugOverlay_ = false;
    bool started_ = false;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace haulroad::present
