// One run of the game as a device would see it: the engine, the services hooked into its frame
// loop over the backends its caller chose (the simulated SDKs headless and on the desktop, real
// ones where a platform has them), the state report for the presentation, and the boot that
// starts the game in its first scene. `haulroad sim`, `haulroad play` and any later front end
// start the game through this.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/GameNames.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace haulroad {
struct SimulatedSdks;
}

namespace haulroad::game {

/// What stands behind the services' SDK interfaces for one session, made once the session's
/// journal exists and kept until the session ends (after its services are gone).
class SessionBackends {
  public:
    virtual ~SessionBackends() = default;
    /// The SDKs and the Android bridge, for the services.
    virtual ServiceBackends backends() = 0;
    /// Called once the services exist, to hook the backends to them (the network, the settings).
    virtual void connect(Services&) {}
    /// The simulated SDKs, when these are they; the scenario runner's knobs turn them.
    virtual SimulatedSdks* simulated() { return nullptr; }
};

class GameSession {
  public:
    /// Makes the backends for the session's journal.
    using MakeBackends = std::function<std::unique_ptr<SessionBackends>(Journal&)>;

    /// The scene the program starts in when the registered scenes name no first scene of their own.
    static constexpr const char* kBootScene = scenenames::Boot;

    /// `prefsPath` is the store's file; it is created when missing (a Scratch store makes none).
    /// Register the scenes on engine() (registerGame does the real game's) before boot().
    GameSession(Settings settings, const std::filesystem::path& prefsPath, const MakeBackends& makeBackends,
                PrefsStore::Access prefsAccess = PrefsStore::Access::ReadWrite);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& engine() { return engine_; }
    const Engine& engine() const { return engine_; }
    Services& services() { return *services_; }
    const Services& services() const { return *services_; }
    SessionBackends& backends() { return *backends_; }
    /// The simulated SDKs behind the services, or nullptr when the caller chose others.
    SimulatedSdks* simulated() { return backends_->simulated(); }

    /// Starts the program: every class-wide static back to its start value, the first scene (the
    /// engine's firstScene(), else kBootScene) loaded and its first frame run. Returns what is
    /// wrong when there is no such scene.
    std::string boot();
    bool booted() const { return booted_; }

  private:
    // Destroyed in reverse: the services first, then the backends they point at, then the engine,
    // which drops its objects without hooks once the services are gone.
    Engine engine_;
    std::unique_ptr<SessionBackends> backends_;
    std::unique_ptr<Services> services_;
    bool booted_ = false;
};

}  // namespace haulroad::game
