// The simulated first ad SDK: loads are filled or fail after a delay in frames, a shown ad closes
// after another delay, and everything is written to the journal.
#pragma once

#include <memory>
#include <vector>

#include "platform/services/FirstAdSdk.h"
#include "platform/services/SimAdSdk.h"

namespace haulroad {

class SimFirstAdSdk : public FirstAdSdk, public SimAdSdk {
  public:
    struct BannerState {
        BannerPosition position = BannerPosition::Bottom;
        bool loaded = false;
        bool hidden = false;
    };

    explicit SimFirstAdSdk(Journal& journal);
    ~SimFirstAdSdk() override;

    std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                             BannerPosition position) override;
    std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedVideo> rewardedVideo() override;

    /// What a finished rewarded video pays; default type "coins", amount 10.
    void setReward(Reward reward) { reward_ = std::move(reward); }

    /// Every banner view made so far, oldest first.
    std::vector<BannerState> banners() const;

  private:
    class SimAd;
    class SimBanner;
    class SimInterstitial;
    class SimRewardedVideo;

    std::shared_ptr<SimFirstAdSdk*> self_;  // ad objects hold it weakly: gone with the SDK
    std::vector<std::shared_ptr<SimBanner>> banners_;
    std::shared_ptr<SimRewardedVideo> rewarded_;
    Reward reward_{"coins", 10.0};
};

}  // namespace haulroad
