// The persistent ad manager: its start requests, the second-copy rule, the interstitial and video
// cycles, the reward text and the debug panel.
#include "ads/AdManager1.h"

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ImmediateUi.h"

namespace haulroad {
namespace {

class AdManager1Test : public test::AdsTest {
  protected:
    AdManager1Test() {
        // An empty second scene, for leaving the one in which the manager was created.
        engine.registerScene("Other", [](Engine& e) { e.createObject("other"); });
    }

    AdManager1* makeManager(const std::string& name = "Ads") {
        SceneObject& o = engine.createObject(name);
        return o.addComponent<AdManager1>();
    }

    /// A started manager whose three requests have been answered.
    AdManager1* startedManager() {
        AdManager1* m = makeManager();
        // Enough frames for the first frame's requests to go out and be answered. The journal is
        // then cleared, so a test sees only what it causes itself.
        engine.runFrames(kLoadFrames + 2);
        clearJournal();
        return m;
    }
};

TEST_F(AdManager1Test, StartRequestsVideoInterstitialAndBannerInThatOrder) {
    AdManager1* m = makeManager("Whatever");
    EXPECT_EQ(AdManager1::instance.get(), m) << "set when created";
    EXPECT_TRUE(m->object().isPersistent());
    EXPECT_EQ(m->bannerAdId, services.settings.bannerUnitId) << "ids come from the settings";
    EXPECT_EQ(m->interstitialAdId, services.settings.interstitialUnitId);
    EXPECT_EQ(m->rewardVideoAdId, services.settings.rewardedVideoUnitId);
    EXPECT_EQ(m->adsGameId(), services.settings.AdsGameID);
    EXPECT_TRUE(entries("ad").empty()) << "nothing is requested before the first frame";
    engine.runFrame();
    EXPECT_EQ(m->object().name(), "AdManager1");
    // Compares the whole list, so an extra request or another order fails as well.
    EXPECT_EQ(entries("ad"), (std::vector<std::string>{"first rewarded load", "first interstitial create",
                                                       "first interstitial load", "first banner create",
                                                       "first banner load"}));
    ASSERT_EQ(sims.firstAds.banners().size(), 1u);
    EXPECT_EQ(sims.firstAds.banners()[0].position, FirstAdSdk::BannerPosition::Bottom);
}

TEST_F(AdManager1Test, SceneIdsWinOverTheSettingsAndIsOnTopPutsTheBannerAtTheTop) {
    SceneObject& o = engine.createObject("Ads");
    // On an inactive object the fields can be set before the manager wakes, as when a scene file
    // supplies them. Activating it then fills only the ids left empty: the banner id stays, the
    // interstitial id comes from the settings.
    o.setActive(false);
    AdManager1* m = o.addComponent<AdManager1>();
    m->bannerAdId = "scene-banner";
    m->isOnTop = true;
    o.setActive(true);
    engine.runFrame();
    EXPECT_EQ(m->bannerAdId, "scene-banner");
    EXPECT_EQ(m->interstitialAdId, services.settings.interstitialUnitId);
    ASSERT_EQ(sims.firstAds.banners().size(), 1u);
    EXPECT_EQ(sims.firstAds.banners()[0].position, FirstAdSdk::BannerPosition::Top);
}

TEST_F(AdManager1Test, SecondCopyDestroysItselfAndLeavesTheFirstsAdsAlone) {
    AdManager1* first = startedManager();
    auto video = AdManager1::rewardBasedVideo;
    ASSERT_TRUE(video);
    // The first manager has to survive this scene change, so that the copy is made while
    // `instance` is still set.
    engine.loadScene("Other");
    engine.runFrame();
    SceneObject& copyObject = engine.createObject("Ads copy");
    // Taken before the component is added, because adding it destroys the object: `copyObject`
    // must not be used after that.
    auto copy = copyObject.weak_from_this();
    copyObject.addComponent<AdManager1>();
    EXPECT_TRUE(copy.expired()) << "the copy's object is destroyed at once";
    engine.runFrames(kLoadFrames + 2);
    EXPECT_EQ(AdManager1::instance.get(), first);
    EXPECT_EQ(AdManager1::rewardBasedVideo, video);
    EXPECT_TRUE(entries("ad").empty()) << "the copy requests nothing";
    EXPECT_EQ(sims.firstAds.banners().size(), 1u);
    EXPECT_EQ(engine.findObjectsOfType<AdManager1>().size(), 1u);
}

TEST_F(AdManager1Test, InterstitialShowsWhenLoadedElseLoadsAFreshOneAndShowsNothing) {
    AdManager1* m = startedManager();
    m->showInterstitial();
    EXPECT_EQ(entries("ad"), (std::vector<std::string>{"first interstitial show"}));
    // Long enough for the interstitial to open and close again, which leaves it spent for the next
    // call.
    engine.runFrames(kShowFrames + 1);
    EXPECT_TRUE(logged("OnAdLoaded event received.")) << "opening and close both write the line";
    clearJournal();
    // Nothing loads a new one when it closes: the next call only starts a load.
    m->showInterstitial();
    EXPECT_EQ(entries("ad"),
              (std::vector<std::string>{"first interstitial create", "first interstitial load"}));
    engine.runFrames(kLoadFrames + 1);
    clearJournal();
    m->showInterstitial();
    EXPECT_EQ(entries("ad"), (std::vector<std::string>{"first interstitial show"}));
}

TEST_F(AdManager1Test, ReplacedInterstitialTakesItsSubscriptionsAlong) {
    // Without fill the first interstitial never loads, so the next showInterstitial() has to
    // replace it.
    sims.firstAds.setFill(false);
    AdManager1* m = startedManager();
    m->showInterstitial();  // not loaded: a new interstitial replaces the first
    sims.firstAds.setFill(true);
    engine.runFrames(kLoadFrames + 1);
    m->showInterstitial();
    engine.runFrames(kShowFrames + 1);
    int lines = 0;
    // Counts the lines instead of looking for one: handlers missing on the replacement would give
    // none, and handlers subscribed twice would give four.
    for (const auto& e : entries("log")) lines += e == "OnAdLoaded event received." ? 1 : 0;
    EXPECT_EQ(lines, 2) << "one opening and one close, of the shown interstitial only";
}

TEST_F(AdManager1Test, EarnedRewardSetsTheTextAndPaysNothingElse) {
    // A fraction here and a whole number later check both spellings of the amount: 2.5 stays
    // "2.5", and 10 is written without decimals.
    sims.firstAds.setReward({"Coins", 2.5});
    AdManager1* m = startedManager();
    EXPECT_EQ(m->rewardText(), "Show Rewarded Video");
    services.prefs.setInt("Game_Coins", 40);
    // Counted after the coins are stored, so that any key added later can only come from the
    // reward.
    const std::size_t keysBefore = services.prefs.entries().size();
    m->showRewardVideo();
    engine.runFrames(kShowFrames + 1);
    EXPECT_EQ(m->rewardText(), "Rewarded Video Reward: 2.5 Coins");
    EXPECT_EQ(services.prefs.getInt("Game_Coins"), 40) << "a reward pays no coins";
    EXPECT_EQ(services.prefs.entries().size(), keysBefore) << "and writes no key";
    clearJournal();
    // The shown video is spent: showing again loads, and the reward handler stays subscribed once.
    m->showRewardVideo();
    EXPECT_EQ(entries("ad"), (std::vector<std::string>{"first rewarded load"}));
    sims.firstAds.setReward({"Gems", 10});
    engine.runFrames(kLoadFrames + 1);
    m->showRewardVideo();
    engine.runFrames(kShowFrames + 1);
    EXPECT_EQ(m->rewardText(), "Rewarded Video Reward: 10 Gems");
    // The video object is shared and outlives a single load. A handler added again with each load
    // would raise this count and run several times for one reward.
    EXPECT_EQ(AdManager1::rewardBasedVideo->rewardEarned.subscriberCount(), 1u);

    // Closed early by the player: no reward, the text stays.
    sims.firstAds.setClosedEarly(true);
    // This call only starts a load, as the previous video was spent. The call after the load is
    // the one that shows a video and has it closed early.
    m->showRewardVideo();
    engine.runFrames(kLoadFrames + 1);
    clearJournal();
    m->showRewardVideo();
    engine.runFrames(2);
    EXPECT_EQ(entries("ad"), (std::vector<std::string>{"first rewarded show", "first rewarded closed"}));
    EXPECT_EQ(m->rewardText(), "Rewarded Video Reward: 10 Gems");
}

TEST_F(AdManager1Test, HideBannerHidesOnlyTheLatestAndWithoutOneDoesNothing) {
    SceneObject& o = engine.createObject("Ads");
    // Kept inactive so that the manager's start does not request a banner of its own: the two
    // banners below come from the two calls.
    o.setActive(false);
    AdManager1* m = o.addComponent<AdManager1>();
    m->hideBannerAd();  // no banner view yet
    EXPECT_TRUE(entries("ad").empty());
    m->showBannerAd();
    m->showBannerAd();
    m->hideBannerAd();
    auto banners = sims.firstAds.banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_FALSE(banners[0].hidden);
    EXPECT_TRUE(banners[1].hidden);
}

TEST_F(AdManager1Test, DebugPanelDrawsNothingUnlessAskedThenSixButtonsInTwoColumns) {
    AdManager1* m = startedManager();
    // Runs a frame with the panel off first, so the empty pass is a real one and not just the
    // state before drawing.
    engine.runFrame();
    EXPECT_TRUE(engine.immediateUi().lastPass().empty());
    m->isDebug = true;
    engine.runFrame();
    // The buttons are listed column by column: x is 20 for the first three and 200 for the rest,
    // and y steps by 80 within a column, leaving 20 between buttons 60 high.
    EXPECT_EQ(engine.immediateUi().lastPass(), (std::vector<ImmediateButton>{
                                                   {"Load Full", 20, 0, 100, 60},
                                                   {"Load Video", 20, 80, 100, 60},
                                                   {"Show Banner", 20, 160, 100, 60},
                                                   {"Show Full", 200, 0, 100, 60},
                                                   {"Show Video", 200, 80, 100, 60},
                                                   {"Hide Banner", 200, 160, 100, 60},
                                               }));
}

TEST_F(AdManager1Test, EachDebugButtonRunsItsOperationInThePassThatPressesIt) {
    struct Case {
        const char* label;
        std::vector<std::string> ads;  // what the press asks of the SDK
    };
    // The order matters, because the cases share one manager. The interstitial loaded at the start
    // is still unused when "Show Full" is pressed, and "Load Full" before it asks nothing of the
    // SDK. "Hide Banner" comes after "Show Banner" and hides the latest banner.
    const std::vector<Case> cases{
        {"Load Full", {}},
        {"Load Video", {"first rewarded load"}},
        {"Show Banner", {"first banner create", "first banner load"}},
        {"Show Full", {"first interstitial show"}},
        {"Show Video", {"first rewarded show"}},
        {"Hide Banner", {"first banner hide"}},
    };
    AdManager1* m = startedManager();
    m->isDebug = true;
    engine.runFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine.runFrames(kLoadFrames + kShowFrames + 1);  // the last press's ads have settled
        clearJournal();
        // The press is only noted here; the panel's pass in the next frame takes it.
        engine.immediateUi().pressNext(c.label);
        engine.runFrame();
        std::vector<std::string> ads;
        for (const auto& e : engine.journal().entries()) {
            // Keeps only the entries of the frame just run, so that the operation must run in the
            // very pass that took the press and not a frame later.
            if (e.kind == "ad" && e.frame == engine.frameCount()) ads.push_back(e.text);
        }
        EXPECT_EQ(ads, c.ads);
    }
}

// The routine marks the menu once and cancels the delayed calls of "OpenMenuScene" still pending:
// one scheduled for later never runs, so its log line never comes.
TEST_F(AdManager1Test, OpenMenuSceneMarksTheMenuOnceAndCancelsPendingCalls) {
    AdManager1* m = startedManager();
    // Due well after the routine's 0.5 seconds, so it is still pending when the routine comes to
    // cancel it.
    m->scheduleCall("OpenMenuScene", 2.0);
    ASSERT_TRUE(m->isCallPending("OpenMenuScene")) << "the operation can be called late by name";
    m->startRoutine(m->OpenMenuScene(0.5f, true));
    engine.runFrames(20);
    EXPECT_FALSE(m->IsMenuLoaded) << "waits its time first";
    engine.runFrames(20);
    EXPECT_TRUE(m->IsMenuLoaded);
    EXPECT_FALSE(m->isCallPending("OpenMenuScene"));
    EXPECT_EQ(entries("log"), (std::vector<std::string>{"-------- CallToOpenMenuScene IsFromXml=True"}));
    // Runs past the cancelled call's time: 40 frames covered the 0.5 second wait, so the 190
    // frames since scheduling cover at least 2.375 seconds, more than its 2.
    engine.runFrames(150);
    EXPECT_EQ(entries("log").size(), 1u) << "the cancelled call never ran";
    // `IsMenuLoaded` is already set, so this run waits its 0.1 seconds and writes no second line.
    m->startRoutine(m->OpenMenuScene(0.1f, false));
    engine.runFrames(20);
    EXPECT_EQ(entries("log").size(), 1u) << "a second run only waits";
}

// A delayed call of "OpenMenuScene" runs the routine with the call's delay as its wait.
TEST_F(AdManager1Test, ADelayedOpenMenuSceneMarksTheMenu) {
    AdManager1* m = startedManager();
    // The half second is waited once, not once for the call and again in the routine: the menu is
    // still unmarked after 25 frames and marked after 35.
    m->scheduleCall("OpenMenuScene", 0.5);
    engine.runFrames(25);
    EXPECT_FALSE(m->IsMenuLoaded);
    engine.runFrames(10);
    EXPECT_TRUE(m->IsMenuLoaded);
    EXPECT_EQ(entries("log"), (std::vector<std::string>{"-------- CallToOpenMenuScene IsFromXml=False"}));
}

TEST_F(AdManager1Test, ChannelNameClearsTheCommonUrlOnlyForAKnownChannel) {
    struct Case {
        std::int32_t channel;
        std::string expected;
    };
    // Channels 0 to 2 are known and clear the url. 3 and -1 lie just outside on either side and
    // must leave it alone.
    for (const Case& c : std::vector<Case>{{0, ""}, {1, ""}, {2, ""}, {3, "kept"}, {-1, "kept"}}) {
        SCOPED_TRACE(c.channel);
        SceneObject& o = engine.createObject("Ads");
        // Inactive until the url and the channel are set, because the channel is applied when the
        // object is activated.
        o.setActive(false);
        AdManager1* m = o.addComponent<AdManager1>();
        m->AllCommonUrl = "kept";
        m->channelName = static_cast<AdManager1::ChannelName>(c.channel);
        o.setActive(true);
        EXPECT_EQ(m->AllCommonUrl, c.expected);
        o.destroyNow();
        // `instance` is static and would carry over to the next case, where the new manager would
        // count as a second copy and destroy its object.
        AdManager1::instance.reset();
    }
    EXPECT_TRUE(logged("channelName 3 is not a known channel"));
}

}  // namespace
}  // namespace haulroad
