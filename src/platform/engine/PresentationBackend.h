// What shows the game to a player: a window on the desktop, nothing at all when headless. The engine
// owns one backend at a time and calls it at fixed points of its frame (Engine.h lists the order):
//
//   start()       once, when the backend is handed to the engine (Engine::setPresentation), before
//                 any frame it presents; a failure leaves the engine with the null backend
//   beginFrame()  every frame, in the presentation phase: after late update, before the
//                 immediate-mode UI hooks. The scene stands as this frame left it; a window draws
//                 it here and opens its immediate-mode UI frame
//   endFrame()    every frame, right after the immediate-mode UI hooks and before the end-of-frame
//                 waits; a window draws the UI and shows the finished frame
//   stop()        once, when the backend is replaced or the engine goes away, while every scene
//                 object still exists
//
// A backend never drives the frame loop itself: the program's main loop reads the player's input
// into Engine::input(), measures the real time since the last frame and calls
// Engine::runFrame(delta). All calls come on the main thread, from inside that call.
#pragma once

#include <string>

namespace haulroad {

class Engine;

class PresentationBackend {
  public:
    virtual ~PresentationBackend() = default;

    /// Acquires what the backend shows through (a window, a GPU context). Returns what went
    /// wrong, or an empty text when the backend is ready.
    virtual std::string start(Engine& engine) = 0;
    /// Opens a frame and draws the scene; see the frame order above.
    virtual void beginFrame(Engine& engine) = 0;
    /// Finishes the frame opened by beginFrame (the immediate-mode UI ran in between).
    virtual void endFrame(Engine& engine) = 0;
    /// Releases what start acquired. Not called when start failed.
    virtual void stop(Engine& engine) = 0;
};

/// Shows nothing: the backend of headless runs and tests, where the journal is the only output.
class NullPresentation final : public PresentationBackend {
  public:
    std::string start(Engine&) override { return {}; }
    void beginFrame(Engine&) override {}
    void endFrame(Engine&) override {}
    void stop(Engine&) override {}
};

}  // namespace haulroad
