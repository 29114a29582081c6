// The session wiring.
#include "app/GameSession.h"

#include "game/GameStateReport.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad::app {

GameSession::GameSession(Settings settings, const std::filesystem::path& prefsPath,
                         PrefsStore::Access prefsAccess)
    : sims_(engine_.journal()),
      services_(engine_.journal(), std::move(settings), prefsPath, sims_.backends(), prefsAccess) {
    engine_.setServices(&services_);
    // The simulated ad network serves nothing while the simulated device is offline.
    sims_.setNetwork([this] { return services_.device.reachability() != Reachability::NotReachable; });
    // The simulated network pays what the deployment says a watched video pays.
    sims_.firstAds.setReward({services_.settings.RewardType, services_.settings.rewardAmount()});
    engine_.setStateReport(reportGameState);
    // The device clock runs on with unscaled time, as a real clock does while the game is paused.
    engine_.setServicePump([this] {
        services_.device.advance(engine_.unscaledDeltaTime());
        services_.advanceFrame();
    });
}

std::string GameSession::boot() {
    const std::string first = engine_.firstScene().empty() ? kBootScene : engine_.firstScene();
    if (!engine_.hasScene(first)) return "there is no scene named " + first + " to boot into";
    TypeRegistry::global().resetStatics();
    engine_.loadScene(first);
    engine_.runFrame();
    booted_ = true;
    return {};
}

}  // namespace haulroad::app
