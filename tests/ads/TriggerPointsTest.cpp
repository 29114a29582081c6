// The ad trigger points: the gameplay entry and its flag, the loading overlays, and the pause,
// complete and failed panels with their overlays, under the online conditions.
#include <gtest/gtest.h>

#include <optional>

#include "AdsFixture.h"
#include "ads/AdManager1.h"
#include "ads/FailedDlg.h"
#include "ads/LoadMainMenuAds.h"
#include "ads/LoadPlayAreaADs.h"
#include "ads/LoadingScreenADS.h"
#include "ads/LoadingScreenADSMainMenu.h"
#include "ads/PauseCompleteDlg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// Measures when the trigger points ask for an ad, by counting frames from the moment a panel or
// overlay is activated. The constructor leaves one loaded interstitial with the ad manager, so the
// first ad step shows it and a later one finds it spent and loads another. Whether a step runs
// depends on the current network and on a static flag set when the scene was entered, so tests set
// both. Ad requests are read from the journal, which is cleared before a check that must see new
// entries alone.
constexpr int kFramesTo08 = 48;  // 0.8 s of 1/60 s frames
// Counted from the opening like the 0.8 s, not from the ad: after the ad step at frame 48 there
// are 72 frames to go.
constexpr int kFramesTo2 = 120;

// The fixture supplies the ad manager and builds panels whose opening a test controls. The static
// flags outlive a test, so a test that depends on one sets it first.
class TriggerPointsTest : public test::AdsTest {
  protected:
    TriggerPointsTest() {
        SceneObject& m = engine.createObject("AdManager1");
        m.addComponent<AdManager1>();
        // Waits out the initialisation and the load, so tests begin with an interstitial ready;
        // clearing the journal then removes the setup's own requests.
        engine.runFrames(kLoadFrames + 2);  // its interstitial is loaded
        clearJournal();
    }

    /// A panel, inactive, carrying dialog T and an inactive overlay child wired as its Loading.
    template <class T>
    T* panel(const std::string& name) {
        SceneObject& p = engine.createObject(name);
        // Inactive before the dialog is added, so that the opening is the test's own
        // setActive(true) and frame counts start there.
        p.setActive(false);
        SceneObject& overlay = engine.createObject("Overlay", &p);
        overlay.setActive(false);
        T* dlg = p.addComponent<T>();
        dlg->Loading.reset(&overlay);
        return dlg;
    }
    // Relies on panel() having made the overlay the first and sole child; anything added before it
    // there would be returned instead.
    SceneObject& overlayOf(Component* dlg) { return *dlg->object().child(0); }

    /// Runs frames until the frame that is `frames` after the current one.
    void advance(int frames) { engine.runFrames(frames); }
    bool adRequested(const std::string& text) { return engine.journal().contains("ad", text); }
};

TEST_F(TriggerPointsTest, GameplayEntryShowsTheLoadedInterstitialAtOnceOnlineAndNothingOffline) {
    struct Case {
        Reachability network;
        bool toogle;
        std::vector<std::string> ads;
    };
    const std::vector<Case> cases{
        {Reachability::LocalAreaNetwork, true, {"first interstitial show"}},
        {Reachability::NotReachable, false, {}},
        {Reachability::CarrierData, true, {"first interstitial create", "first interstitial load"}},
    };
    // The first entry uses up the interstitial, the offline one asks for nothing, and so the third
    // has to create and load a new one.
    for (const Case& c : cases) {  // the third entry finds the shown interstitial spent
        SCOPED_TRACE(static_cast<int>(c.network));
        services.device.setReachability(c.network);
        // Starts from the opposite value, so the check below proves that the entry wrote the flag.
        LoadPlayAreaADs::toogle = !c.toogle;
        clearJournal();
        SceneObject& o = engine.createObject("PlayAreaAds");
        o.addComponent<LoadPlayAreaADs>();
        EXPECT_EQ(LoadPlayAreaADs::toogle, c.toogle);
        EXPECT_EQ(entries("ad"), c.ads) << "at creation, before any frame";
        o.destroyNow();
        // Lets a running show close and a new load finish before the next entry.
        advance(kShowFrames + kLoadFrames + 2);
    }
}

TEST_F(TriggerPointsTest, GameplayEntryWithoutAnAdManagerLogsAndGoesOn) {
    // The flag must still be set and the missing manager logged, so the entry may not depend on
    // the instance being there.
    AdManager1::instance->object().destroyNow();
    engine.createObject("PlayAreaAds").addComponent<LoadPlayAreaADs>();
    EXPECT_TRUE(LoadPlayAreaADs::toogle);
    EXPECT_TRUE(logged("the ad manager (AdManager1.instance) is missing"));
}

TEST_F(TriggerPointsTest, PausePanelShowsItsOverlayAdAt08AndHidesItAt2WithTimeUntouched) {
    LoadPlayAreaADs::toogle = true;
    auto* dlg = panel<PauseCompleteDlg>("PausePannel");
    engine.setTimeScale(1);
    dlg->object().setActive(true);
    EXPECT_TRUE(overlayOf(dlg).activeSelf());
    // Frame 47 has no ad and frame 48 has it. The overlay is still up at frame 119 and gone at
    // frame 120, which is 48 + 71 + 1.
    advance(kFramesTo08 - 1);
    EXPECT_FALSE(adRequested("first interstitial show")) << "not before 0.8 s";
    advance(1);
    EXPECT_TRUE(adRequested("first interstitial show"));
    EXPECT_TRUE(overlayOf(dlg).activeSelf());
    advance(kFramesTo2 - kFramesTo08 - 1);
    EXPECT_TRUE(overlayOf(dlg).activeSelf()) << "not before 2 s";
    advance(1);
    EXPECT_FALSE(overlayOf(dlg).activeSelf());
    EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST_F(TriggerPointsTest, DialogsDoNothingOfflineOrWhenTheSceneWasEnteredOffline) {
    struct Case {
        Reachability network;
        bool toogle;
    };
    // These are the three combinations in which the network, the entry flag or both are missing;
    // one condition alone is not enough.
    for (const Case& c : std::vector<Case>{{Reachability::NotReachable, true},
                                           {Reachability::LocalAreaNetwork, false},
                                           {Reachability::NotReachable, false}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.network)) + (c.toogle ? " toogle" : " no toogle"));
        services.device.setReachability(c.network);
        LoadPlayAreaADs::toogle = c.toogle;
        clearJournal();
        auto* pause = panel<PauseCompleteDlg>("PausePannel");
        auto* failed = panel<FailedDlg>("FailedPannel");
        pause->object().setActive(true);
        failed->object().setActive(true);
        EXPECT_FALSE(overlayOf(pause).activeSelf());
        EXPECT_FALSE(overlayOf(failed).activeSelf());
        // Runs past both the 0.8 s and the 2 s step, so a late ad or a late freeze would show as
        // well.
        advance(kFramesTo2 + 1);
        EXPECT_TRUE(entries("ad").empty());
        EXPECT_EQ(engine.timeScale(), 1.0f) << "the failed panel freezes nothing off its ad path";
        pause->object().destroyNow();
        failed->object().destroyNow();
    }
}

TEST_F(TriggerPointsTest, EachOpeningOfThePausePanelIsItsOwnAdStep) {
    LoadPlayAreaADs::toogle = true;
    auto* dlg = panel<PauseCompleteDlg>("PausePannel");
    dlg->object().setActive(true);
    advance(10);
    // Closing after 10 frames does not cancel the step of the first opening. It comes at frame 48
    // and that of the second opening at frame 58, where this run ends.
    dlg->object().setActive(false);
    dlg->object().setActive(true);
    advance(kFramesTo08);
    std::vector<std::string> ads = requests();
    // The first step shows the loaded interstitial, the second finds it spent and loads a new one.
    EXPECT_EQ(ads, (std::vector<std::string>{"first interstitial show", "first interstitial create",
                                             "first interstitial load"}));
}

TEST_F(TriggerPointsTest, PausedTimeHoldsTheOverlayUntilTimeRunsAgain) {
    LoadPlayAreaADs::toogle = true;
    auto* dlg = panel<PauseCompleteDlg>("CompletePannel");
    engine.setTimeScale(0);
    dlg->object().setActive(true);
    // 240 frames at time scale 0 bring neither step nearer, since the delays count scaled time;
    // the overlay itself appears at once.
    advance(kFramesTo2 * 2);
    EXPECT_TRUE(overlayOf(dlg).activeSelf());
    EXPECT_TRUE(entries("ad").empty());
    engine.setTimeScale(1);
    advance(kFramesTo2 + 1);
    EXPECT_FALSE(overlayOf(dlg).activeSelf());
    EXPECT_TRUE(adRequested("first interstitial show"));
}

TEST_F(TriggerPointsTest, FailedPanelShowsOneThirdSdkAdAt08AndFreezesAt2) {
    services.thirdAds.initialize(services.settings.InitGameId, false);
    // Covers two answers in a row, the initialisation and then the first load, with two frames to
    // spare.
    advance(2 * kLoadFrames + 2);
    ASSERT_TRUE(services.thirdAds.isReady());
    LoadPlayAreaADs::toogle = true;
    clearJournal();
    auto* dlg = panel<FailedDlg>("FailedPannel");
    dlg->object().setActive(true);
    EXPECT_TRUE(overlayOf(dlg).activeSelf());
    advance(kFramesTo08 - 1);
    EXPECT_FALSE(adRequested("third placement show"));
    advance(1);
    EXPECT_EQ(entries("ad"), (std::vector<std::string>{"third placement show"})) << "not the ad manager's";
    advance(kShowFrames + kLoadFrames + 1);  // closed, and the next ad is ready
    // Needed for the next check: were no ad ready, a missing second show would prove nothing about
    // the limit per opening.
    ASSERT_TRUE(sims.thirdAds.isReady());
    EXPECT_EQ(dlg->type().invoke(*dlg, "showinter"), "");  // a second step in the same opening
    EXPECT_EQ(requests(), (std::vector<std::string>{"third placement show", "third placement load"}))
        << "at most one show per opening";
    // 48 frames and then 8 have passed, so these 63 end on frame 119, the last before the overlay
    // goes and time stops.
    advance(kFramesTo2 - kFramesTo08 - 1 - (kShowFrames + kLoadFrames + 1));
    EXPECT_EQ(engine.timeScale(), 1.0f);
    advance(1);
    EXPECT_FALSE(overlayOf(dlg).activeSelf());
    EXPECT_EQ(engine.timeScale(), 0.0f);
}

TEST_F(TriggerPointsTest, FailedPanelSkipsAThirdSdkAdThatIsNotReady) {
    LoadPlayAreaADs::toogle = true;  // the third SDK was never initialised: nothing is ready
    auto* dlg = panel<FailedDlg>("FailedPannel");
    dlg->object().setActive(true);
    advance(kFramesTo2);
    EXPECT_TRUE(entries("ad").empty());
    EXPECT_EQ(engine.timeScale(), 0.0f) << "the freeze still comes";
}

TEST_F(TriggerPointsTest, GameplayLoadingOverlayWaitsForMissionAboveFour) {
    struct Case {
        std::optional<int> mission;
        bool ad;
    };
    LoadPlayAreaADs::toogle = true;
    // The absent case has to come first, because a stored Mission stays for the rounds after it.
    for (const Case& c : std::vector<Case>{{std::nullopt, false}, {4, false}, {5, true}, {-7, false}}) {
        SCOPED_TRACE(c.mission ? std::to_string(*c.mission) : "absent");
        if (c.mission) services.prefs.setInt("Mission", *c.mission);
        // The show from the case with mission 5 closes during these frames. Its "closed" entry
        // must arrive before the journal is cleared, as entries("ad") also returns the SDK's
        // answers.
        advance(kShowFrames + kLoadFrames + 2);
        clearJournal();
        SceneObject& o = engine.createObject("Loading");
        o.setActive(false);
        o.addComponent<LoadingScreenADS>();
        o.setActive(true);
        advance(kFramesTo08);
        EXPECT_EQ(!entries("ad").empty(), c.ad);
        o.destroyNow();
    }
}

TEST_F(TriggerPointsTest, MenuLoadingOverlayNeedsTheMenuFlagAndDiesWithItsScene) {
    SceneObject& o = engine.createObject("Loading");
    o.setActive(false);
    o.addComponent<LoadingScreenADSMainMenu>();
    LoadMainMenuAds::tooglemainmenu = false;
    o.setActive(true);
    advance(kFramesTo08 + 1);
    EXPECT_TRUE(entries("ad").empty()) << "the menu was entered offline";
    o.setActive(false);
    LoadMainMenuAds::tooglemainmenu = true;
    o.setActive(true);
    advance(kFramesTo08 / 2);
    // Destroyed at frame 24 of 48. Unlike closing a pause panel, destroying the object takes its
    // pending ad step with it.
    o.destroyNow();  // the scene changed before 0.8 s
    advance(kFramesTo08);
    EXPECT_TRUE(entries("ad").empty());
    SceneObject& again = engine.createObject("Loading");
    // This object is active already, so the delay starts as the component is added.
    again.addComponent<LoadingScreenADSMainMenu>();
    advance(kFramesTo08);
    EXPECT_EQ(entries("ad"), (std::vector<std::string>{"first interstitial show"}));
}

}  // namespace
}  // namespace haulroad
