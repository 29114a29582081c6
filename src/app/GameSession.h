// One run of the program as a device would see it: the engine, the services hooked into its frame
// loop, and the boot that starts the game in its first scene.
#pragma once

#include <filesystem>
#include <string>

#include "core/GameNames.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/SimulatedSdks.h"

namespace haulroad::app {

class GameSession {
  public:
    /// The scene the program starts in when the registered scenes name no first scene of their own.
    static constexpr const char* kBootScene = scenenames::Boot;

    /// `prefsPath` is the store's file; it is created when missing (a Scratch store makes none).
    /// Register the scenes on engine() before boot().
    GameSession(Settings settings, const std::filesystem::path& prefsPath,
                PrefsStore::Access prefsAccess = PrefsStore::Access::ReadWrite);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& engine() { return engine_; }
    const Engine& engine() const { return engine_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    /// The simulated SDKs behind the services, for the runner's knobs (fill, delays).
    SimulatedSdks& simulated() { return sims_; }

    /// Starts the program: every class-wide static back to its start value, the first scene (the
    /// engine's firstScene(), else kBootScene) loaded and its first frame run. Returns what is
    /// wrong when there is no such scene.
    std::string boot();
    bool booted() const { return booted_; }

  private:
    Engine engine_;
    SimulatedSdks sims_;
    Services services_;
    bool booted_ = false;
};

}  // namespace haulroad::app
