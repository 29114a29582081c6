// The simulated third ad SDK. Initialisation completes after the load delay and starts loading the
// default placement; the placement loads again after each close, after a show that found nothing
// ready, and on a later initialise call while it holds no ad.
#pragma once

#include <string>
#include <vector>

#include "platform/services/SimAdSdk.h"
#include "platform/services/ThirdAdSdk.h"

namespace haulroad {

class SimThirdAdSdk : public ThirdAdSdk, public SimAdSdk {
  public:
    struct InitCall {
        std::string gameId;
        bool testMode = false;
    };

    explicit SimThirdAdSdk(Journal& journal) : SimAdSdk(journal, "third") {}

    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady() const override { return ready_; }
    void show() override;

    /// Every initialise call in order, for tests (the journal never carries game ids).
    const std::vector<InitCall>& initCalls() const { return initCalls_; }

  private:
    void loadPlacement();

    std::vector<InitCall> initCalls_;
    bool initialized_ = false;
    bool initializing_ = false;
    bool loading_ = false;
    bool ready_ = false;
};

}  // namespace haulroad
