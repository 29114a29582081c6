// Hooks the simulated SDKs to the session's device and settings.
#include "game/SimulatedBackends.h"

namespace haulroad::game {

void SimulatedBackends::connect(Services& services) {
    Services* s = &services;
    sims_.setNetwork([s] { return s->device.reachability() != Reachability::NotReachable; });
    sims_.firstAds.setReward({services.settings.RewardType, services.settings.rewardAmount()});
}

}  // namespace haulroad::game
