// The persistent ad manager; see AdManager1.h.
#include "ads/AdManager1.h"

#include <array>

#include "ads/AdWiring.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImmediateUi.h"
#include "platform/engine/Texture.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/NumberText.h"
#include "platform/services/Settings.h"

namespace haulroad {

// The class-wide ad objects show in the state dump as what the game can know of them; they are
// made by the SDK only, so a script cannot set them.
template <class Ad>
struct AdObjectTraits {
    // An empty pointer reads as "none" before anything is asked of the ad. The banner case is
    // picked at compile time, so isLoaded is not instantiated for BannerView; the two other ad
    // types go on to that call.
    static Value get(const std::shared_ptr<Ad>& ad) {
        if (!ad) return Value(std::string("none"));
        if constexpr (std::is_same_v<Ad, FirstAdSdk::BannerView>) {
            return Value(std::string("made"));
        } else {
            return Value(std::string(ad->isLoaded() ? "loaded" : "not loaded"));
        }
    }
    // Refuses every write: the pointer stays as it is and the returned text says why.
    static std::string set(std::shared_ptr<Ad>&, const Value&) { return "is made by the ad SDK only"; }
};
// These specialisations stand ahead of describeAdObjects because a specialisation must be declared
// before the first use that would instantiate the general template for the same type.
template <>
struct FieldTraits<std::shared_ptr<FirstAdSdk::BannerView>> : AdObjectTraits<FirstAdSdk::BannerView> {};
template <>
struct FieldTraits<std::shared_ptr<FirstAdSdk::Interstitial>> : AdObjectTraits<FirstAdSdk::Interstitial> {};
template <>
struct FieldTraits<std::shared_ptr<FirstAdSdk::RewardedVideo>> : AdObjectTraits<FirstAdSdk::RewardedVideo> {};

namespace {

// One entry of the test panel. The operation is a member pointer without arguments, so only
// AdManager1 methods of the form void() fit, and the label must outlive the table, as a string
// literal does.
struct DebugButton {
    const char* label;
    float x;
    float y;
    void (AdManager1::*operation)();  // nullptr: drawn, but a press does nothing
};

constexpr float kDebugButtonWidth = 100;
constexpr float kDebugButtonHeight = 60;
// Two columns at x 20 and 200 and three rows 80 apart. With buttons of 100 by 60, the first column
// ends at 120 and each row leaves a gap of 20, so larger buttons need new positions too. The order
// here is also the order of debugLabels.
const std::array<DebugButton, 6> kDebugPanel{{
    {"Load Full", 20, 0, nullptr},
    {"Load Video", 20, 80, &AdManager1::loadRewardVideo},
    {"Show Banner", 20, 160, &AdManager1::showBannerAd},
    {"Show Full", 200, 0, &AdManager1::showInterstitial},
    {"Show Video", 200, 80, &AdManager1::showRewardVideo},
    {"Hide Banner", 200, 160, &AdManager1::hideBannerAd},
}};

}  // namespace

// A free function that the class names as a friend, since bannerView and interstitial are private.
// It must stay below the FieldTraits specialisations above.
void describeAdObjects(TypeBuilder<AdManager1>& t) {
    t.staticField("rewardBasedVideo", &AdManager1::rewardBasedVideo, {});
    t.staticField("bannerView", &AdManager1::bannerView, {});
    t.staticField("interstitial", &AdManager1::interstitial, {});
}

void AdManager1::describe(TypeBuilder<AdManager1>& t) {
    t.field("forreward", &AdManager1::forreward);
    t.field("AllCommonUrl", &AdManager1::AllCommonUrl);
    t.field("IsPortrait", &AdManager1::IsPortrait);
    t.field("IsMenuLoaded", &AdManager1::IsMenuLoaded);
    t.field("Hint", &AdManager1::Hint);
    t.field("count", &AdManager1::count);
    t.field("MgImgList", &AdManager1::MgImgList);
    t.field("MgImgLinkList", &AdManager1::MgImgLinkList);
    t.field("MgLinkToList", &AdManager1::MgLinkToList);
    t.field("Iconlist", &AdManager1::Iconlist);
    t.field("IconLinkList", &AdManager1::IconLinkList);
    t.field("IconToList", &AdManager1::IconToList);
    t.field("showRewardedVideoText", &AdManager1::showRewardedVideoText);
    t.field("LandList", &AdManager1::LandList);
    t.field("LandLinkList", &AdManager1::LandLinkList);
    t.field("LandToList", &AdManager1::LandToList);
    t.field("IconLoaded", &AdManager1::IconLoaded);
    // The labels stand in the order of the enum's values 0, 1 and 2; a new channel needs an entry
    // here, in ChannelName and in the switch of onEnabled.
    t.field("channelName", &AdManager1::channelName,
            FieldRange::choices({"Orvanet", "Plimsook", "Drovemark"}));
    t.field("bannerAdId", &AdManager1::bannerAdId);
    t.field("interstitialAdId", &AdManager1::interstitialAdId);
    t.field("rewardVideoAdId", &AdManager1::rewardVideoAdId);
    t.field("isDebug", &AdManager1::isDebug);
    t.field("isOnTop", &AdManager1::isOnTop);
    t.field("adscount", &AdManager1::adscount);
    t.staticField("instance", &AdManager1::instance, Ref<AdManager1>{});
    describeAdObjects(t);
    t.operation("showBannerAd", &AdManager1::showBannerAd);
    t.operation("hideBannerAd", &AdManager1::hideBannerAd);
    t.operation("loadInterstitial", &AdManager1::loadInterstitial);
    t.operation("showInterstitial", &AdManager1::showInterstitial);
    t.operation("loadRewardVideo", &AdManager1::loadRewardVideo);
    t.operation("showRewardVideo", &AdManager1::showRewardVideo);
    t.operation("isWifi_OR_Data_Availble", &AdManager1::isWifi_OR_Data_Availble);
    t.operation("showBiGPromot", &AdManager1::showBiGPromot);
    t.operation("showadPromo", &AdManager1::showadPromo);
    // Declared so that a delayed call of it can be scheduled, and so cancelled once the menu is
    // marked loaded.
    t.operation("OpenMenuScene", &AdManager1::OpenMenuSceneByName);
}

const std::vector<std::string>& AdManager1::debugLabels() {
    // Built from kDebugPanel on the first call and kept, so the labels follow the table without a
    // second list and the returned reference stays valid.
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> out;
        for (const DebugButton& b : kDebugPanel) out.emplace_back(b.label);
        return out;
    }();
    return labels;
}

void AdManager1::onCreated() {
    // A second manager (its scene entered again) leaves the first one and its ads as they are.
    if (AdManager1* first = instance.get(); first && first != this) {
        // Set before the destruction, so that onEnabled and onStarted return early if they still
        // run on the copy; otherwise it would request ads and replace the shared ad objects.
        destroyedAsCopy_ = true;
        object().destroyNow();
        return;
    }
    object().keepAcrossLoads();
    instance.reset(this);
    // The ids are deployment settings; a scene may still name its own.
    if (const Settings* s = adwiring::settings(*this, "taking the ad unit ids from the settings")) {
        // Each id is filled on its own: a scene that names only the banner keeps that one and
        // takes the other two from the settings. This has to happen before onStarted, whose loads
        // use the ids. AdsGameID below is overwritten without such a test.
        if (bannerAdId.empty()) bannerAdId = s->bannerUnitId;
        if (interstitialAdId.empty()) interstitialAdId = s->interstitialUnitId;
        if (rewardVideoAdId.empty()) rewardVideoAdId = s->rewardedVideoUnitId;
        AdsGameID = s->AdsGameID;
    }
}

void AdManager1::onEnabled() {
    if (destroyedAsCopy_) return;
    // There is no default case: a stored int outside the enum, such as 3, matches nothing and
    // drops to the log line below.
    switch (channelName) {
        case ChannelName::Orvanet:
        case ChannelName::Plimsook:
        case ChannelName::Drovemark:
            AllCommonUrl = "";
            return;
    }
    log("AdManager1 on '" + object().name() + "': channelName " +
        std::to_string(static_cast<std::int32_t>(channelName)) +
        " is not a known channel (0, 1 or 2); AllCommonUrl is kept.");
}

void AdManager1::onStarted() {
    if (destroyedAsCopy_) return;
    object().setName("AdManager1");
    // Comes before the subscriptions below because it fetches rewardBasedVideo. Without services
    // that pointer can still be empty, and the method then ends without subscribing.
    loadRewardVideo();
    loadInterstitial();
    showBannerAd();
    if (!rewardBasedVideo) return;
    // An expired weak pointer locks to null, which cannot equal the video tested above, so a new
    // video object gets fresh subscriptions while the same one keeps its own.
    if (videoSubscribed_.lock() == rewardBasedVideo) return;  // once per run of the SDK's video
    videoSubscribed_ = rewardBasedVideo;
    // The subscriptions are static and can outlast this object, so the handlers hold a Ref and
    // test it on each event instead of capturing this.
    Ref<AdManager1> self(this);
    videoReward_ = rewardBasedVideo->rewardEarned.subscribe([self](const FirstAdSdk::Reward& reward) {
        if (AdManager1* m = self.get()) m->onRewardedVideoEvent(reward);
    });
    videoClosed_ = rewardBasedVideo->closed.subscribe([self] {
        if (AdManager1* m = self.get()) m->onadclosed();
    });
}

void AdManager1::showBannerAd() {
    FirstAdSdk* sdk = adwiring::firstSdk(*this, "showBannerAd");
    if (!sdk) return;
    auto position = isOnTop ? FirstAdSdk::BannerPosition::Top : FirstAdSdk::BannerPosition::Bottom;
    // An earlier banner view is dropped here, not destroyed: the SDK keeps it.
    bannerView = sdk->createBanner(bannerAdId, FirstAdSdk::BannerSize::Standard, position);
    if (bannerView) bannerView->load(FirstAdSdk::AdRequest{});
}

// Reaches the view of the latest showBannerAd only. The pointer is kept after hiding, yet a later
// showBannerAd makes a new view, with isOnTop read afresh.
void AdManager1::hideBannerAd() {
    if (bannerView) bannerView->hide();
}

void AdManager1::loadInterstitial() {
    FirstAdSdk* sdk = adwiring::firstSdk(*this, "loadInterstitial");
    if (!sdk) return;
    interstitial = sdk->createInterstitial(interstitialAdId);
    // The old handlers go before the null test, so a failed creation leaves no subscription to the
    // previous interstitial behind.
    interstitialOpening_.reset();
    interstitialClosed_.reset();
    if (!interstitial) return;
    interstitial->load(FirstAdSdk::AdRequest{});
    Ref<AdManager1> self(this);
    interstitialOpening_ = interstitial->opening.subscribe([self] {
        if (AdManager1* m = self.get()) m->onInterstitialEvent();
    });
    interstitialClosed_ = interstitial->closed.subscribe([self] {
        if (AdManager1* m = self.get()) m->onInterstitialCloseEvent();
    });
}

// A call that finds nothing loaded spends its turn on starting a load, so the ad can appear at the
// earliest on a later call.
void AdManager1::showInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
        return;
    }
    loadInterstitial();
}

// Fetches the SDK's own video object instead of creating one, so repeated loads leave the handlers
// from onStarted attached. The unit id goes in with the load, whereas an interstitial gets its id
// at creation.
void AdManager1::loadRewardVideo() {
    FirstAdSdk* sdk = adwiring::firstSdk(*this, "loadRewardVideo");
    if (!sdk) return;
    rewardBasedVideo = sdk->rewardedVideo();
    if (rewardBasedVideo) rewardBasedVideo->load(FirstAdSdk::AdRequest{}, rewardVideoAdId);
}

void AdManager1::showRewardVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        return;
    }
    loadRewardVideo();
}

bool AdManager1::isWifi_OR_Data_Availble() {
    return adwiring::online(*this, "isWifi_OR_Data_Availble");
}

Routine AdManager1::OpenMenuScene(float waitTime, bool IsFromXml) {
    co_await WaitSeconds{waitTime};
    // Tested after the wait, because another call may have finished meanwhile. With waits of 1 and
    // 3 seconds begun together, the first logs and sets the flag, and the second resumes at 3 and
    // ends silently.
    if (IsMenuLoaded) co_return;
    log(std::string("-------- CallToOpenMenuScene IsFromXml=") + (IsFromXml ? "True" : "False"));
    // The text must match the operation name registered in describe, under which the delayed calls
    // are scheduled.
    cancelCall("OpenMenuScene");
    IsMenuLoaded = true;
}

Routine AdManager1::OpenMenuSceneByName() {
    return OpenMenuScene(0.0f, false);
}

void AdManager1::onInterstitialEvent() {
    log("OnAdLoaded event received.");
}

void AdManager1::onInterstitialCloseEvent() {
    // The same line as the opening: the close starts no new load.
    log("OnAdLoaded event received.");
}

void AdManager1::onRewardedVideoEvent(FirstAdSdk::Reward args) {
    // The text is all a reward does here: coins for a video come from the menu's own command.
    showRewardedVideoText = "Rewarded Video Reward: " + shortestText(args.amount) + " " + args.type;
}

void AdManager1::onadclosed() {}

void AdManager1::onBannerEvent(std::string, std::string) {}

void AdManager1::onImmediateUi() {
    if (!isDebug) return;
    ImmediateUi& ui = engine().immediateUi();
    // The button call stands left of the && so that an entry without an operation is still drawn;
    // with the operands swapped, "Load Full" would vanish from the panel.
    for (const DebugButton& b : kDebugPanel) {
        // Each press acts within the pass that reports it.
        if (ui.button(b.label, b.x, b.y, kDebugButtonWidth, kDebugButtonHeight) && b.operation)
            (this->*b.operation)();
    }
}

}  // namespace haulroad
