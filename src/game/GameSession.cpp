// The session wiring.
#include "game/GameSession.h"

#include "game/GameStateReport.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad::game {

// Builds a session in order of dependence and starts the game in it. The backends are made from
// the engine's journal, the services over the backends, and only then are the services given to
// the engine and the backends connected to them. After that the engine's service pump advances the
// device clock and the services.
GameSession::GameSession(Settings settings, const std::filesystem::path& prefsPath,
                         const MakeBackends& makeBackends, PrefsStore::Access prefsAccess)
    : backends_(makeBackends(engine_.journal())) {
    services_ = std::make_unique<Services>(engine_.journal(), std::move(settings), prefsPath,
                                           backends_->backends(), prefsAccess);
    engine_.setServices(services_.get());
    backends_->connect(*services_);
    engine_.setStateReport(GameStateReport{});
    // The device clock runs on with unscaled time, as a real clock does while the game is paused.
    engine_.setServicePump([this] {
        services_->device.advance(engine_.unscaledDeltaTime());
        services_->advanceFrame();
    });
}

std::string GameSession::boot() {
    const std::string first = engine_.firstScene().empty() ? kBootScene : engine_.firstScene();
    if (!engine_.hasScene(first)) return "there is no scene named " + first + " to boot into";
    // The reset comes before the scene loads because starting objects write statics, as the garage
    // does with PrefLastIndex; a later reset would wipe those values.
    TypeRegistry::global().resetStatics();
    engine_.loadScene(first);
    engine_.runFrame();
    booted_ = true;
    return {};
}

}  // namespace haulroad::game
