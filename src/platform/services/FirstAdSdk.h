// What the game asks of the first ad SDK: banner views, interstitials and its one rewarded video,
// each for an ad unit id. Events are delivered on the main thread from the SDK's frame pump.
#pragma once

#include <memory>
#include <string>

#include "platform/services/AdEvent.h"

namespace haulroad {

class FirstAdSdk {
  public:
    enum class BannerSize { Standard };
    enum class BannerPosition { Top, Bottom };

    /// An ad request. The game always sends it empty: no keywords, targeting or extras.
    struct AdRequest {};

    struct Reward {
        std::string type;
        double amount = 0.0;
    };

    class BannerView {
      public:
        virtual ~BannerView() = default;
        virtual void load(const AdRequest& request) = 0;
        virtual void hide() = 0;
    };

    class Interstitial {
      public:
        virtual ~Interstitial() = default;
        virtual void load(const AdRequest& request) = 0;
        /// True from a filled load until the ad is shown.
        virtual bool isLoaded() const = 0;
        virtual void show() = 0;

        AdEvent<> opening;  // the ad has come on screen
        AdEvent<> closed;   // the player closed it
    };

    class RewardedVideo {
      public:
        virtual ~RewardedVideo() = default;
        virtual void load(const AdRequest& request, const std::string& unitId) = 0;
        virtual bool isLoaded() const = 0;
        virtual void show() = 0;

        AdEvent<const Reward&> rewardEarned;
        AdEvent<> closed;
    };

    virtual ~FirstAdSdk() = default;

    /// Each call makes a new banner view; earlier ones live on in the SDK.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                                     BannerPosition position) = 0;
    /// Each call makes a new interstitial, with no subscribers.
    virtual std::shared_ptr<Interstitial> createInterstitial(const std::string& unitId) = 0;
    /// The SDK's single rewarded-video object: every call returns the same one.
    virtual std::shared_ptr<RewardedVideo> rewardedVideo() = 0;
};

}  // namespace haulroad
