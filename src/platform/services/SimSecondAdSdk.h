// The simulated second ad SDK: initialisation and loads finish after a delay in frames, filled or
// failed as configured; a shown interstitial is displayed on the next frame and hidden later.
#pragma once

#include <set>
#include <string>

#include "platform/services/SecondAdSdk.h"
#include "platform/services/SimAdSdk.h"

namespace haulroad {

class SimSecondAdSdk : public SecondAdSdk, public SimAdSdk {
  public:
    static constexpr int kNoFill = 204;
    static constexpr int kNotInitialized = -1;
    static constexpr int kNotReady = -23;
    static constexpr int kNoNetwork = -1009;

    explicit SimSecondAdSdk(Journal& journal) : SimAdSdk(journal, "second") {}

    void setSdkKey(const std::string& key) override { key_ = key; }
    void initialize() override;
    bool isInitialized() const override { return initialized_; }
    void loadInterstitial(const std::string& unitId) override;
    bool isInterstitialReady(const std::string& unitId) const override { return ready_.count(unitId) > 0; }
    void showInterstitial(const std::string& unitId) override;

    /// When set, every interstitial shown is also clicked, between displayed and hidden.
    void setClickOnShow(bool click) { clickOnShow_ = click; }

  private:
    std::string key_;
    bool initialized_ = false;
    bool clickOnShow_ = false;
    std::set<std::string> ready_;
};

}  // namespace haulroad
