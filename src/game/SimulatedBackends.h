// The simulated SDKs and Android runtime as a session's backends: what headless runs, the tests
// and the desktop window (which has no ad network or Android of its own) run the game on.
#pragma once

#include <memory>

#include "game/GameSession.h"
#include "platform/services/SimulatedSdks.h"

namespace haulroad::game {

class SimulatedBackends final : public SessionBackends {
  public:
    explicit SimulatedBackends(Journal& journal) : sims_(journal) {}

    /// For GameSession's constructor: a session on the simulated SDKs.
    static GameSession::MakeBackends maker() {
        return [](Journal& journal) { return std::make_unique<SimulatedBackends>(journal); };
    }

    ServiceBackends backends() override { return sims_.backends(); }
    /// The simulated network is down while the simulated device is offline, and a watched video
    /// pays what the deployment says.
    void connect(Services& services) override;
    SimulatedSdks* simulated() override { return &sims_; }

  private:
    SimulatedSdks sims_;
};

}  // namespace haulroad::game
