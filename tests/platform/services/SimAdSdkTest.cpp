// Simulated ad SDKs: the load, fill, failure and show cycles of each, with every event arriving
// only from the frame pump and the journal naming no id or key.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/services/Settings.h"
#include "platform/services/SimFirstAdSdk.h"
#include "platform/services/SimSecondAdSdk.h"
#include "platform/services/SimThirdAdSdk.h"

namespace haulroad {
namespace {

// Pumps an SDK and remembers whether a handler runs inside the pump.
class Pump {
  public:
    template <typename Sdk>
    void frames(Sdk& sdk, int n) {
        for (int i = 0; i < n; ++i) {
            // The flag is up just for the length of one advanceFrame(), so a handler called
            // straight from load() or show() finds it down and fails the test.
            inside_ = true;
            sdk.advanceFrame();
            inside_ = false;
        }
    }
    // Wraps a handler so that it counts its calls and fails the test when called outside the pump.
    template <typename... Args>
    std::function<void(Args...)> counted(int& count) {
        // The wrapper keeps a pointer to this pump and a reference to the counter, so both must
        // outlive the subscription. The tests declare their counters before the subscriptions for
        // this reason.
        return [this, &count](Args...) {
            EXPECT_TRUE(inside_) << "event delivered outside advanceFrame()";
            ++count;
        };
    }

  private:
    bool inside_ = false;
};

// Keeps the journal's order, so tests can compare the full sequence of ad events and ignore
// entries of other kinds.
std::vector<std::string> adTexts(const Journal& j) {
    std::vector<std::string> out;
    for (const auto& e : j.entries())
        if (e.kind == "ad") out.push_back(e.text);
    return out;
}

// The journal lives in the fixture and the SDKs in the test bodies, so the journal outlives every
// SDK that writes to it and can still be read in TearDown().
class SimAdSdkTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Nothing secret may reach the journal, whatever the test did.
        for (const auto& e : journal.entries())
            for (const std::string& v :
                 {settings.bannerUnitId, settings.interstitialUnitId, settings.rewardedVideoUnitId,
                  settings.SecondSdkKey, settings.secondInterstitialUnitId, settings.InitGameId,
                  settings.ScriptGameId, settings.MenuGameId})
                EXPECT_EQ(e.text.find(v), std::string::npos) << e.text;
    }

    Journal journal;
    Settings settings = Settings::defaults();
    Pump pump;
};

TEST_F(SimAdSdkTest, FirstInterstitialLoadsShowsOnceAndCloses) {
    SimFirstAdSdk sdk(journal);
    sdk.setLoadFrames(5);
    sdk.setShowFrames(10);
    auto ad = sdk.createInterstitial(settings.interstitialUnitId);
    int opened = 0, closed = 0;
    auto s1 = ad->opening.subscribe(pump.counted<>(opened));
    auto s2 = ad->closed.subscribe(pump.counted<>(closed));

    ad->load({});
    // With a load of 5 frames, the ad is not ready after 4 and is ready after the fifth.
    pump.frames(sdk, 4);
    EXPECT_FALSE(ad->isLoaded());
    pump.frames(sdk, 1);
    ASSERT_TRUE(ad->isLoaded());

    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // a shown interstitial is used up
    EXPECT_EQ(opened, 0);
    // The opening event arrives on the first frame after show() and closed on the tenth: 1 + 8
    // frames leave it open, and one more closes it.
    pump.frames(sdk, 1);
    EXPECT_EQ(opened, 1);
    pump.frames(sdk, 8);
    EXPECT_EQ(closed, 0);
    pump.frames(sdk, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(adTexts(journal),
              (std::vector<std::string>{"first interstitial create", "first interstitial load",
                                        "first interstitial loaded", "first interstitial show",
                                        "first interstitial closed"}));

    // Showing again without a new load shows nothing.
    ad->show();
    // 20 frames are twice the length of a show, so a second opening would have been seen by now.
    pump.frames(sdk, 20);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(adTexts(journal).back(), "first interstitial failed");
}

TEST_F(SimAdSdkTest, FillIsReadWhenTheLoadCompletes) {
    SimFirstAdSdk sdk(journal);
    auto ad = sdk.createInterstitial(settings.interstitialUnitId);
    ad->load({});
    sdk.setFill(false);  // after the request, before its outcome
    pump.frames(sdk, sdk.loadFrames());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(adTexts(journal).back(), "first interstitial failed");

    // A failed load does not spoil the object: the same interstitial can be asked to load again.
    sdk.setFill(true);
    ad->load({});
    pump.frames(sdk, sdk.loadFrames());
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(SimAdSdkTest, EachCreateIsANewObjectAndOldOnesStillResolve) {
    SimFirstAdSdk sdk(journal);
    auto first = sdk.createInterstitial(settings.interstitialUnitId);
    auto second = sdk.createInterstitial(settings.interstitialUnitId);
    // The same unit id still gives a separate object each time, unlike rewardedVideo(), which
    // hands out one shared object.
    EXPECT_NE(first, second);
    first->load({});
    first.reset();  // dropped while its load is pending
    // The pending load comes due with its owner's handle gone. Pumping must survive that and must
    // not give the ad to the second object, which never asked for one.
    pump.frames(sdk, sdk.loadFrames());
    EXPECT_FALSE(second->isLoaded());
}

TEST_F(SimAdSdkTest, RewardedVideoIsOneObjectThatPaysBeforeItCloses) {
    SimFirstAdSdk sdk(journal);
    sdk.setLoadFrames(2);
    sdk.setShowFrames(3);
    sdk.setReward({"coins", 2.5});
    auto video = sdk.rewardedVideo();
    // Asking twice gives the same object, so handlers subscribed through one pointer also hear
    // shows started through another.
    EXPECT_EQ(video, sdk.rewardedVideo());

    std::vector<std::string> order;
    FirstAdSdk::Reward got;
    auto s1 = video->rewardEarned.subscribe([&](const FirstAdSdk::Reward& r) {
        got = r;
        order.push_back("reward");
    });
    auto s2 = video->closed.subscribe([&] { order.push_back("closed"); });

    video->show();  // nothing loaded yet
    // 5 frames are more than the 3 of a full show, so a show with nothing loaded pays no reward
    // and sends no closed event.
    pump.frames(sdk, 5);
    EXPECT_TRUE(order.empty());

    // The unit id is given with each load, because the shared object is not created for a
    // particular unit.
    video->load({}, settings.rewardedVideoUnitId);
    pump.frames(sdk, 2);
    ASSERT_TRUE(video->isLoaded());
    video->show();
    EXPECT_FALSE(video->isLoaded());
    // After 2 of the 3 show frames nothing has arrived; the third brings both events, the reward
    // before the close.
    pump.frames(sdk, 2);
    EXPECT_TRUE(order.empty());
    pump.frames(sdk, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_EQ(got.type, "coins");
    EXPECT_EQ(got.amount, 2.5);
    EXPECT_EQ(adTexts(journal),
              (std::vector<std::string>{"first rewarded show", "first rewarded failed", "first rewarded load",
                                        "first rewarded loaded", "first rewarded show",
                                        "first rewarded reward", "first rewarded closed"}));
}

TEST_F(SimAdSdkTest, BannersAreKeptAndHiddenOneByOne) {
    SimFirstAdSdk sdk(journal);
    auto top = sdk.createBanner(settings.bannerUnitId, FirstAdSdk::BannerSize::Standard,
                                FirstAdSdk::BannerPosition::Top);
    top->load({});
    auto bottom = sdk.createBanner(settings.bannerUnitId, FirstAdSdk::BannerSize::Standard,
                                   FirstAdSdk::BannerPosition::Bottom);
    bottom->hide();  // before it was ever loaded
    top.reset();     // the SDK keeps an earlier banner view alive
    pump.frames(sdk, sdk.loadFrames());

    // The list follows the order of creation: index 0 is the top banner, whose handle was dropped,
    // and index 1 is the bottom one.
    auto banners = sdk.banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].position, FirstAdSdk::BannerPosition::Top);
    EXPECT_TRUE(banners[0].loaded);
    EXPECT_FALSE(banners[0].hidden);
    // This banner was hidden without ever being asked to load, and pumping does not load it
    // unasked.
    EXPECT_FALSE(banners[1].loaded);
    EXPECT_TRUE(banners[1].hidden);
    EXPECT_EQ(adTexts(journal),
              (std::vector<std::string>{"first banner create", "first banner load", "first banner create",
                                        "first banner hide", "first banner loaded"}));
}

TEST_F(SimAdSdkTest, AdObjectsOutlivingTheSdkGoQuiet) {
    std::shared_ptr<FirstAdSdk::Interstitial> ad;
    std::shared_ptr<FirstAdSdk::RewardedVideo> video;
    {
        SimFirstAdSdk sdk(journal);
        ad = sdk.createInterstitial(settings.interstitialUnitId);
        video = sdk.rewardedVideo();
        // The load is still pending when the SDK goes out of scope at the end of this block.
        ad->load({});
    }
    // Counted after the SDK is gone, so the create and load entries are already included. Equality
    // at the end means that none of the four calls below wrote anything.
    const auto before = journal.entries().size();
    ad->load({});
    ad->show();
    video->load({}, settings.rewardedVideoUnitId);
    video->show();
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(journal.entries().size(), before);
}

TEST_F(SimAdSdkTest, SubscriptionEndsWithItsOwner) {
    SimFirstAdSdk sdk(journal);
    auto ad = sdk.createInterstitial(settings.interstitialUnitId);
    int kept = 0, dropped = 0;
    auto keep = ad->opening.subscribe(pump.counted<>(kept));
    {
        // This subscription ends at the closing brace, which takes the count from 2 back to 1
        // before the event is ever sent.
        auto gone = ad->opening.subscribe(pump.counted<>(dropped));
        EXPECT_EQ(ad->opening.subscriberCount(), 2u);
    }
    EXPECT_EQ(ad->opening.subscriberCount(), 1u);
    ad->load({});
    pump.frames(sdk, sdk.loadFrames());
    ad->show();
    pump.frames(sdk, 1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

TEST_F(SimAdSdkTest, SecondSdkInitialisesThenLoadsAndShowsByUnitId) {
    SimSecondAdSdk sdk(journal);
    sdk.setLoadFrames(3);
    sdk.setShowFrames(4);
    sdk.setClickOnShow(true);
    const std::string unit = settings.secondInterstitialUnitId;

    int inits = 0, loaded = 0, displayed = 0, clicked = 0, hidden = 0;
    SecondAdSdk::SdkConfiguration config;
    std::vector<std::string> units;
    auto s0 = sdk.initialized.subscribe([&](const SecondAdSdk::SdkConfiguration& c) {
        config = c;
        ++inits;
    });
    // The events belong to the SDK and not to an ad object, so the unit id in the arguments is
    // what tells a handler which ad is meant.
    auto s1 = sdk.interstitialLoaded.subscribe([&](const std::string& u, const SecondAdSdk::AdInfo&) {
        units.push_back(u);
        ++loaded;
    });
    auto s2 = sdk.interstitialDisplayed.subscribe(
        pump.counted<const std::string&, const SecondAdSdk::AdInfo&>(displayed));
    auto s3 = sdk.interstitialClicked.subscribe(
        pump.counted<const std::string&, const SecondAdSdk::AdInfo&>(clicked));
    auto s4 = sdk.interstitialHidden.subscribe(
        pump.counted<const std::string&, const SecondAdSdk::AdInfo&>(hidden));

    // The key is set before initialize(), and the configuration passed to the handler then reports
    // it as accepted.
    sdk.setSdkKey(settings.SecondSdkKey);
    sdk.initialize();
    EXPECT_FALSE(sdk.isInitialized());
    EXPECT_EQ(inits, 0);
    // Initialisation takes as many frames as a load, here 3, and does not take effect inside the
    // initialize() call.
    pump.frames(sdk, 3);
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(config.keyAccepted);

    sdk.loadInterstitial(unit);
    EXPECT_EQ(loaded, 0);
    pump.frames(sdk, 3);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(units, std::vector<std::string>{unit});
    EXPECT_TRUE(sdk.isInterstitialReady(unit));
    // Readiness is kept per unit id, so a loaded ad does not make another id ready.
    EXPECT_FALSE(sdk.isInterstitialReady("ffffffffffffffff"));

    // The ad is used up by the call itself, before any frame has displayed it.
    sdk.showInterstitial(unit);
    EXPECT_FALSE(sdk.isInterstitialReady(unit));
    // With clicks switched on, displayed and clicked both arrive on the first frame. Hidden
    // follows on the fourth, 1 + 3, which is the show length set above.
    pump.frames(sdk, 1);
    EXPECT_EQ(displayed, 1);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(hidden, 0);
    pump.frames(sdk, 3);
    EXPECT_EQ(hidden, 1);
    // Being displayed and being clicked leave no journal entry; the list goes from show straight
    // to closed.
    EXPECT_EQ(adTexts(journal),
              (std::vector<std::string>{"second interstitial init", "second interstitial load",
                                        "second interstitial loaded", "second interstitial show",
                                        "second interstitial closed"}));
}

TEST_F(SimAdSdkTest, SecondSdkReportsEachKindOfFailureWithItsUnitId) {
    SimSecondAdSdk sdk(journal);
    const std::string unit = settings.secondInterstitialUnitId;
    std::vector<int> loadErrors;
    std::vector<std::string> failedUnits;
    int displayFailed = 0;
    auto s1 =
        sdk.interstitialLoadFailed.subscribe([&](const std::string& u, const SecondAdSdk::ErrorInfo& e) {
            failedUnits.push_back(u);
            loadErrors.push_back(e.code);
        });
    auto s2 = sdk.interstitialDisplayFailed.subscribe(
        pump.counted<const std::string&, const SecondAdSdk::ErrorInfo&, const SecondAdSdk::AdInfo&>(
            displayFailed));

    // Even this refusal is reported through the failure event after pumping, with the unit id and
    // the code kNotInitialized.
    sdk.loadInterstitial(unit);  // before initialisation
    pump.frames(sdk, sdk.loadFrames());
    sdk.setSdkKey(settings.SecondSdkKey);
    sdk.initialize();
    // Initialisation must be finished before the next load, or that load would fail with
    // kNotInitialized again and not with kNoFill.
    pump.frames(sdk, sdk.loadFrames());
    sdk.setFill(false);
    sdk.loadInterstitial(unit);
    pump.frames(sdk, sdk.loadFrames());
    EXPECT_EQ(loadErrors, (std::vector<int>{SimSecondAdSdk::kNotInitialized, SimSecondAdSdk::kNoFill}));
    EXPECT_EQ(failedUnits, (std::vector<std::string>{unit, unit}));

    // Nothing is loaded, so the show fails. The failure still waits for the next frame, which is
    // why the count is 0 right after the call.
    sdk.showInterstitial(unit);
    EXPECT_EQ(displayFailed, 0);
    pump.frames(sdk, 1);
    EXPECT_EQ(displayFailed, 1);
}

TEST_F(SimAdSdkTest, ThirdSdkInitialisesLoadsItsPlacementAndReloadsAfterClose) {
    SimThirdAdSdk sdk(journal);
    sdk.setLoadFrames(2);
    sdk.setShowFrames(3);
    sdk.initialize(settings.MenuGameId, false);
    EXPECT_FALSE(sdk.isInitialized());
    // The first 2 frames finish initialisation, which starts the first load by itself, and the
    // next 2 finish that load. No load call is needed, and the ad is ready after 4 frames.
    pump.frames(sdk, 2);
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_FALSE(sdk.isReady());
    pump.frames(sdk, 2);
    ASSERT_TRUE(sdk.isReady());

    sdk.show();
    EXPECT_FALSE(sdk.isReady());
    pump.frames(sdk, 3);  // closed: the next ad starts loading
    pump.frames(sdk, 2);
    EXPECT_TRUE(sdk.isReady());
    EXPECT_EQ(adTexts(journal), (std::vector<std::string>{"third placement init", "third placement load",
                                                          "third placement loaded", "third placement show",
                                                          "third placement closed", "third placement load",
                                                          "third placement loaded"}));
    ASSERT_EQ(sdk.initCalls().size(), 1u);
    EXPECT_EQ(sdk.initCalls()[0].gameId, settings.MenuGameId);
    EXPECT_FALSE(sdk.initCalls()[0].testMode);
}

TEST_F(SimAdSdkTest, ThirdSdkWithoutFillIsNeverReadyAndAShowFails) {
    SimThirdAdSdk sdk(journal);
    sdk.setFill(false);
    sdk.initialize(settings.InitGameId, false);
    sdk.initialize(settings.ScriptGameId, false);  // a second call while the first is under way
    // One load time covers initialisation and the second covers the load that follows it, which
    // fails for want of fill.
    pump.frames(sdk, 2 * sdk.loadFrames());
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_FALSE(sdk.isReady());
    // The failed show starts another load, so the journal below ends with a load whose outcome is
    // still open.
    sdk.show();
    pump.frames(sdk, 1);
    EXPECT_FALSE(sdk.isReady());
    // Both initialize() calls are written down, but they lead to a single load.
    EXPECT_EQ(adTexts(journal), (std::vector<std::string>{"third placement init", "third placement init",
                                                          "third placement load", "third placement failed",
                                                          "third placement show", "third placement failed",
                                                          "third placement load"}));

    // With fill back, the load the failed show started brings an ad.
    sdk.setFill(true);
    pump.frames(sdk, sdk.loadFrames());
    EXPECT_TRUE(sdk.isReady());
    // The repeated call is recorded along with the first, even though it came while initialisation
    // was under way.
    EXPECT_EQ(sdk.initCalls().size(), 2u);
}

// With shows set to fail, each SDK fills its load, then reports the show as failed and spends the ad.
TEST_F(SimAdSdkTest, ShowsThatFailToDisplaySpendTheAd) {
    SimFirstAdSdk first(journal);
    SimSecondAdSdk second(journal);
    SimThirdAdSdk third(journal);
    // The casts give the braced list one element type; three different pointer types would not
    // compile here.
    for (SimAdSdk* sdk :
         {static_cast<SimAdSdk*>(&first), static_cast<SimAdSdk*>(&second), static_cast<SimAdSdk*>(&third)})
        sdk->setShowFails(true);
    // All three SDKs move on by the same number of frames. The counts below come from the first
    // SDK, so they rely on the three having equal default load times.
    auto pumpAll = [&](int n) {
        pump.frames(first, n);
        pump.frames(second, n);
        pump.frames(third, n);
    };
    auto ad = first.createInterstitial(settings.interstitialUnitId);
    int opened = 0;
    auto o = ad->opening.subscribe(pump.counted<>(opened));
    ad->load({});
    const std::string unit = settings.secondInterstitialUnitId;
    second.setSdkKey(settings.SecondSdkKey);
    second.initialize();
    third.initialize(settings.InitGameId, false);
    // The first load time completes the interstitial's load and both initialisations; the second
    // completes the load that the third SDK starts by itself.
    pumpAll(2 * first.loadFrames());
    // This load has to wait until the second SDK is initialised, or it would be refused.
    second.loadInterstitial(unit);
    pumpAll(first.loadFrames());
    // The shows must start from loaded ads; otherwise they would fail for lack of an ad and not
    // because of the switch under test.
    ASSERT_TRUE(ad->isLoaded() && second.isInterstitialReady(unit) && third.isReady());
    int displayFailed = 0, displayed = 0;
    auto d1 = second.interstitialDisplayFailed.subscribe(
        pump.counted<const std::string&, const SecondAdSdk::ErrorInfo&, const SecondAdSdk::AdInfo&>(
            displayFailed));
    auto d2 = second.interstitialDisplayed.subscribe(
        pump.counted<const std::string&, const SecondAdSdk::AdInfo&>(displayed));
    // Drops the entries from loading, so the searches below see just what the shows wrote.
    journal.clear();
    ad->show();
    second.showInterstitial(unit);
    third.show();
    // One frame more than a full show lasts, so a show that had wrongly gone ahead would have
    // closed by now and left its entry.
    pumpAll(first.showFrames() + 1);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(displayed, 0);
    EXPECT_EQ(displayFailed, 1);
    // The third SDK is left out because it starts a new load after a failed show, so its readiness
    // here says nothing about the spent ad.
    EXPECT_FALSE(ad->isLoaded() || second.isInterstitialReady(unit));
    const auto texts = adTexts(journal);
    for (const char* t :
         {"first interstitial failed", "second interstitial failed", "third placement failed"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    for (const char* t :
         {"first interstitial closed", "second interstitial closed", "third placement closed"})
        EXPECT_EQ(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

// Offline, a load fails whatever the fill switch says; the network is asked when the load completes.
TEST_F(SimAdSdkTest, LoadsCompletingOfflineFail) {
    // The network callback holds a reference to this variable, so changing it later changes what
    // all three SDKs see.
    bool online = false;
    SimFirstAdSdk first(journal);
    SimSecondAdSdk second(journal);
    SimThirdAdSdk third(journal);
    for (SimAdSdk* sdk :
         {static_cast<SimAdSdk*>(&first), static_cast<SimAdSdk*>(&second), static_cast<SimAdSdk*>(&third)})
        sdk->setNetwork([&] { return online; });
    std::vector<int> errors;
    auto f = second.interstitialLoadFailed.subscribe(
        [&](const std::string&, const SecondAdSdk::ErrorInfo& e) { errors.push_back(e.code); });
    second.setSdkKey(settings.SecondSdkKey);
    second.initialize();
    third.initialize(settings.InitGameId, false);
    auto ad = first.createInterstitial(settings.interstitialUnitId);
    ad->load({});
    auto pumpAll = [&](int n) {
        pump.frames(first, n);
        pump.frames(second, n);
        pump.frames(third, n);
    };
    // Initialisation completes even offline: the load requested next fails with kNoNetwork, not
    // kNotInitialized.
    pumpAll(first.loadFrames());
    second.loadInterstitial(settings.secondInterstitialUnitId);
    // Time enough for the second SDK's load and for the load the third SDK started after its
    // initialisation.
    pumpAll(2 * first.loadFrames());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(third.isReady());
    EXPECT_EQ(errors, (std::vector<int>{SimSecondAdSdk::kNoNetwork}));

    ad->load({});
    online = true;  // back before the load completes: it is filled
    pumpAll(first.loadFrames());
    EXPECT_TRUE(ad->isLoaded());
}

TEST(FrameEventQueueTest, WorkQueuedWhileRunningWaitsForALaterFrame) {
    FrameEventQueue q;
    std::vector<int> ran;
    // Delays 0 and 1 both come due on the first frame, in the order they were queued. The inner
    // task is queued while that frame is running, so it waits for the second frame.
    q.after(0, [&] {
        ran.push_back(1);
        q.after(0, [&] { ran.push_back(3); });
    });
    q.after(1, [&] { ran.push_back(2); });
    q.after(2, [&] { ran.push_back(4); });
    EXPECT_TRUE(ran.empty());
    q.advanceFrame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    q.advanceFrame();
    // 4 was queued before 3, so it runs first when both come due on the second frame.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(q.pending(), 0u);
}

TEST(AdEventTest, HandlerUnsubscribedDuringEmitIsNotCalled) {
    AdEvent<int> event;
    int second = 0;
    // Declared ahead of the first handler, which captures it by reference and needs it to exist
    // before it is filled in.
    AdSubscription b;
    auto a = event.subscribe([&](int) { b.reset(); });
    b = event.subscribe([&](int v) { second += v; });
    // The first handler runs first and drops the second subscription in the middle of the emit.
    // The second handler must then be skipped, leaving its sum at 0 instead of 5.
    event.emit(5);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(event.subscriberCount(), 1u);
}

}  // namespace
}  // namespace haulroad
