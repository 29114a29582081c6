// The one persistent ad manager of the first ad SDK: it owns the banner view, the interstitial and
// the rewarded video (class-wide, shared by every copy), requests all three at start and shows an
// interstitial whenever a trigger point asks. With isDebug it draws a panel of six test buttons in
// the immediate-mode UI pass. A later copy destroys itself as soon as it is created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/services/AdSubscription.h"
#include "platform/services/FirstAdSdk.h"

namespace haulroad {

class Texture;
template <class T>
class TypeBuilder;

class AdManager1 : public Behaviour {
  public:
    static constexpr const char* kTypeName = "AdManager1";
    static void describe(TypeBuilder<AdManager1>& t);

    /// The publishing channel; stored as an int.
    enum class ChannelName : std::int32_t { Orvanet = 0, Plimsook = 1, Drovemark = 2 };

    // Fields in their declared order. The promotion lists, flags and counters that nothing reads
    // are kept so that the scene author can set them as before; they carry no behaviour.
    /// Set by the scene author; nothing reads it.
    bool forreward = false;
    /// Emptied when the manager is enabled; nothing reads it.
    std::string AllCommonUrl;
    /// Set by the scene author; nothing reads it.
    bool IsPortrait = false;
    /// Set by OpenMenuScene once it has run.
    bool IsMenuLoaded = false;
    bool Hint = false;
    std::int32_t count = 0;
    std::vector<std::shared_ptr<Texture>> MgImgList;
    std::vector<std::string> MgImgLinkList;
    std::vector<std::string> MgLinkToList;
    std::vector<std::shared_ptr<Texture>> Iconlist;
    std::vector<std::string> IconLinkList;
    std::vector<std::string> IconToList;
    std::vector<std::shared_ptr<Texture>> LandList;
    std::vector<std::string> LandLinkList;
    std::vector<std::string> LandToList;

    /// The persistent manager: empty until the first manager is created, then never replaced.
    static inline Ref<AdManager1> instance;

    /// Set by the scene author; nothing reads it.
    bool IconLoaded = false;
    /// The publishing channel, set by the scene author.
    ChannelName channelName = ChannelName::Orvanet;
    /// Ad unit ids of the first ad SDK. Left empty in the scene, they are taken from the
    /// deployment settings when the manager is created.
    std::string bannerAdId;
    std::string interstitialAdId;
    std::string rewardVideoAdId;
    /// Draws the panel of six test buttons.
    bool isDebug = false;
    /// The banner sits at the top of the screen; else at the bottom.
    bool isOnTop = false;

    /// The SDK's single rewarded-video object, fetched by loadRewardVideo.
    static inline std::shared_ptr<FirstAdSdk::RewardedVideo> rewardBasedVideo;

    /// Set by the scene author; nothing reads it.
    std::int32_t adscount = 0;

    void showBannerAd();
    void hideBannerAd();
    void loadInterstitial();
    /// Shows the loaded interstitial, else starts a new load and shows nothing now.
    void showInterstitial();
    void loadRewardVideo();
    /// Shows the loaded rewarded video, else starts a new load.
    void showRewardVideo();
    /// True when the network is reachable by carrier data or local area network.
    bool isWifi_OR_Data_Availble();
    /// Does nothing, as showadPromo.
    void showBiGPromot() {}
    void showadPromo() {}
    /// Waits `waitTime` seconds, then marks the menu loaded once (with a log line) and cancels
    /// pending delayed calls of "OpenMenuScene". It loads no scene.
    Routine OpenMenuScene(float waitTime, bool IsFromXml);
    /// The operation "OpenMenuScene", for a delayed call or a button, which pass no arguments: the
    /// routine with no wait of its own (a delayed call's delay is the wait) and IsFromXml false.
    Routine OpenMenuSceneByName();

    // Event handlers of the first ad SDK's events.
    /// The interstitial opened: a log line, nothing else.
    void onInterstitialEvent();
    /// The interstitial closed: a log line; no new load starts.
    void onInterstitialCloseEvent();
    /// A reward was earned: its text goes to showRewardedVideoText; nothing is paid.
    void onRewardedVideoEvent(FirstAdSdk::Reward args);
    /// The rewarded video closed: nothing; no new load starts.
    void onadclosed();
    /// Subscribed to nothing; does nothing.
    void onBannerEvent(std::string eventName, std::string msg);

    /// What the last earned reward said; nothing displays it.
    const std::string& rewardText() const { return showRewardedVideoText; }
    const std::string& adsGameId() const { return AdsGameID; }

    /// The labels of the debug panel, in drawing order.
    static const std::vector<std::string>& debugLabels();

    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void onImmediateUi() override;

  private:
    friend void describeAdObjects(TypeBuilder<AdManager1>& t);

    /// Nothing reads or writes it.
    [[maybe_unused]] bool IsMenuAdOpened = false;
    /// The last earned reward's text; nothing displays it.
    std::string showRewardedVideoText = "Show Rewarded Video";
    /// A game id of the third ad SDK (a setting); nothing reads it.
    std::string AdsGameID;
    bool destroyedAsCopy_ = false;

    /// The banner view of the latest showBannerAd.
    static inline std::shared_ptr<FirstAdSdk::BannerView> bannerView;
    /// The interstitial of the latest loadInterstitial.
    static inline std::shared_ptr<FirstAdSdk::Interstitial> interstitial;
    // Subscriptions of the current interstitial, and of the rewarded video (made once per run: the
    // video object is the SDK's single one, so later loads keep them).
    static inline AdSubscription interstitialOpening_;
    static inline AdSubscription interstitialClosed_;
    static inline AdSubscription videoReward_;
    static inline AdSubscription videoClosed_;
    static inline std::weak_ptr<FirstAdSdk::RewardedVideo> videoSubscribed_;
};

}  // namespace haulroad
