// Everything a window run has before its first frame: the game session on the simulated SDKs (the
// desktop has no ad network or Android of its own), the game's scenes, the window with the engine's
// presentation backend on it, the textures and clips of the catalogue, the sound device and the
// desktop's effects. A scripted and an interactive run both start from one of these.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>

#include "game/GameSession.h"
#include "present/AudioOutput.h"
#include "present/DesktopEffects.h"
#include "present/DesktopWindow.h"
#include "present/PlayProgram.h"
#include "present/SoundLog.h"
#include "present/WindowPresenter.h"
#include "present/WorldSoundPlayer.h"
#include "present/WorldSounds.h"

namespace haulroad {
struct InputAxes;
}

namespace haulroad::present {

class EventPump;

/// Prints the level rules the content breaks, one line each, as `haulroad play: content warning: ...`.
void printWarnings(std::ostream& err, const std::vector<std::string>& warnings);

class WindowSession {
  public:
    /// Opens it all; on a problem says what on `err` and returns nothing, with `exit` the
    /// program's exit status (PlayProgram::Exit). A scripted run draws as fast as it can.
    static std::unique_ptr<WindowSession> open(const PlayOptions& options, bool scripted, std::ostream& err,
                                               int& exit);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    game::GameSession& session() { return *session_; }
    Engine& engine() { return session_->engine(); }
    DesktopWindow& window() { return window_; }
    WindowPresenter& presenter() { return *presenter_; }
    DesktopEffects& effects() { return *effects_; }
    /// Binds the keys content gives the window's actions `back` (the player's back: Escape) and
    /// `debug` (the debug overlay: F3) on `pump`.
    void bindKeys(EventPump& pump, const InputAxes& bindings);
    /// What follows each shown frame: the world's own sounds from the game's state.
    void afterFrame();
    /// Reads the window's own content (content/world.toml's looks) again; problems go to `err`.
    void reloadLook(std::ostream& err);

  private:
    WindowSession() = default;
    int openWindow(const PlayOptions& options, bool scripted, std::ostream& err);
    /// False, having said why on `err`, when the sound log cannot be written.
    bool openSound(const PlayOptions& options, std::ostream& err);

    // Declared in the order they are made; the destructor takes the backend off the window first.
    std::unique_ptr<game::GameSession> session_;
    DesktopWindow window_;
    WindowPresenter* presenter_ = nullptr;  // owned by the engine
    AudioOutput audio_;
    std::unique_ptr<DesktopEffects> effects_;
    // The world's sounds are the window's own: played from the game's state, never journalled.
    WorldSoundPlayer worldPlayer_;
    std::optional<WorldSounds> worldSounds_;
    std::unique_ptr<SoundLog> soundLog_;  // between the game and both outputs, with --sound-log
};

}  // namespace haulroad::present
