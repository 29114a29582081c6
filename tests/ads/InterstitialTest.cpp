// The second ad SDK's interstitial loader with its back-off, and the two small starters of the
// third ad SDK.
#include "ads/Interstitial.h"

#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/AdInitialization.h"
#include "ads/AdsScript.h"
#include "platform/engine/Engine.h"

namespace haulroad {
namespace {

// Drives the second SDK's interstitial loader through simulated frames and judges it by what it
// asked for. A test starts a loader, chooses with setFill whether loads succeed, runs frames until
// the answer is due, and then compares requests() or the failure count. Waits are measured in
// engine time, so a 64 s back-off costs frames and not real seconds. An answer arrives kLoadFrames
// frames after its request, so each check on an answer has to follow a run of at least that
// length.
class InterstitialTest : public test::AdsTest {
  protected:
    /// A started loader whose SDK has reported itself initialised.
    Interstitial* startedLoader() {
        Interstitial* i = engine.createObject("Interstitial").addComponent<Interstitial>();
        // Two frames more than the SDK needs to answer, so its initialised event has arrived.
        // Clearing the journal afterwards drops the init entry, and requests() starts empty for
        // the test.
        engine.runFrames(kLoadFrames + 2);
        clearJournal();
        return i;
    }
    /// Seconds from now until the next "second interstitial load", at most `limit` seconds.
    double secondsToNextLoad(double limit) {
        // Any new request ends the wait, not just a load, so nothing else may be asked for
        // meanwhile. A timeout returns -1, which is near none of the expected delays.
        const std::size_t before = requests().size();
        const double start = engine.time();
        while (engine.time() - start < limit) {
            engine.runFrame();
            if (requests().size() > before) return engine.time() - start;
        }
        return -1;
    }
};

TEST_F(InterstitialTest, InitialisesWithItsKeyAndLoadsNothingUntilAsked) {
    Interstitial* i = engine.createObject("Interstitial").addComponent<Interstitial>();
    engine.runFrames(kLoadFrames + 2);
    EXPECT_TRUE(services.secondAds.isInitialized());
    EXPECT_EQ(services.secondAds.interstitialLoaded.subscriberCount(), 1u) << "subscribed once initialised";
    engine.runFrames(600);
    EXPECT_EQ(requests(), (std::vector<std::string>{"second interstitial init"}));
    i->LoadInterstitial();
    engine.runFrames(kLoadFrames + 1);
    EXPECT_EQ(requests(), (std::vector<std::string>{"second interstitial init", "second interstitial load",
                                                    "second interstitial show"}))
        << "a loaded interstitial is shown at once";
    engine.runFrames(kShowFrames + 1);
    EXPECT_TRUE(engine.journal().contains("ad", "second interstitial closed"));
    engine.runFrames(600);
    EXPECT_EQ(requests().size(), 3u) << "closing it starts no new load";
}

TEST_F(InterstitialTest, FailedLoadsBackOffTwoToSixtyFourSecondsAndASuccessResetsIt) {
    sims.secondAds.setFill(false);
    Interstitial* i = startedLoader();
    i->LoadInterstitial();
    engine.runFrames(kLoadFrames);  // the first failure arrives
    // After failure n the wait is 2^n seconds up to 64. The loop adds seven failures to the first
    // one, hence the 8 below, and the tolerance is one and a half frames.
    for (double expected : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
        SCOPED_TRACE(expected);
        EXPECT_NEAR(secondsToNextLoad(100), expected, 1.5 / 60);
        engine.runFrames(kLoadFrames);
    }
    EXPECT_EQ(i->failedLoadsInARow(), 8);
    // The wait now running was set by failure 8, so it is still 64 s; the fill changes the load
    // that follows it.
    sims.secondAds.setFill(true);
    EXPECT_NEAR(secondsToNextLoad(100), 64.0, 1.5 / 60);
    engine.runFrames(kLoadFrames + 1);
    EXPECT_EQ(i->failedLoadsInARow(), 0) << "a filled load resets the count";
    sims.secondAds.setFill(false);
    engine.runFrames(kShowFrames + 1);
    i->LoadInterstitial();
    engine.runFrames(kLoadFrames);
    EXPECT_NEAR(secondsToNextLoad(100), 2.0, 1.5 / 60) << "the next failure waits 2 s again";
}

TEST_F(InterstitialTest, DelayTableCapsTheExponentAndNeverOverflows) {
    struct Case {
        std::int32_t failures;
        float delay;
    };
    // The exponent is held between 0 and 6: 5 gives 32, 6 and the largest int give 64, and 0 or -3
    // give 1.
    for (const Case& c :
         std::vector<Case>{{1, 2}, {2, 4}, {5, 32}, {6, 64}, {7, 64}, {2147483647, 64}, {0, 1}, {-3, 1}}) {
        EXPECT_EQ(Interstitial::retryDelay(c.failures), c.delay) << c.failures;
    }
}

TEST_F(InterstitialTest, DisplayFailureReloadsAtOnceAndKeepsTheCount) {
    sims.secondAds.setFill(false);
    Interstitial* i = startedLoader();
    i->LoadInterstitial();
    engine.runFrames(kLoadFrames);        // failure 1
    // The 2 s wait after failure 1 is 120 frames, then the answer takes kLoadFrames more.
    engine.runFrames(120 + kLoadFrames);  // failure 2
    ASSERT_EQ(i->failedLoadsInARow(), 2);
    clearJournal();
    sims.secondAds.setFill(true);
    services.secondAds.showInterstitial("no-such-unit");  // nothing ready: the display fails
    engine.runFrames(2);
    EXPECT_EQ(requests(), (std::vector<std::string>{"second interstitial show", "second interstitial load"}))
        << "reloaded on the frame the failure arrives";
    EXPECT_EQ(i->failedLoadsInARow(), 2);
    // The reload was requested with the fill on, yet it counts as failure 3: the simulated SDK
    // looks at the fill when it answers.
    sims.secondAds.setFill(false);
    engine.runFrames(kLoadFrames);  // failure 3, and the pending 4 s retry of failure 2 is still due
    EXPECT_EQ(i->failedLoadsInARow(), 3) << "the sequence goes on where it stood";
}

TEST_F(InterstitialTest, EventsAfterTheLoaderIsGoneDoNothing) {
    Interstitial* i = startedLoader();
    i->LoadInterstitial();
    // Destroyed between the request and its answer, so the loaded event finds no subscriber.
    i->object().destroyNow();
    engine.runFrames(kLoadFrames + 1);
    EXPECT_EQ(requests(), (std::vector<std::string>{"second interstitial load"}))
        << "no show from a gone loader";
    EXPECT_EQ(services.secondAds.interstitialLoaded.subscriberCount(), 0u);
}

TEST_F(InterstitialTest, ThirdSdkStartersUseTheirOwnGameIds) {
    engine.setTimeScale(0);
    engine.createObject("Init").addComponent<AdInitialization>();
    EXPECT_EQ(engine.timeScale(), 1.0f) << "time runs again when the object is created";
    AdsScript* script = engine.createObject("Script").addComponent<AdsScript>();
    engine.runFrame();
    const auto& calls = sims.thirdAds.initCalls();
    ASSERT_EQ(calls.size(), 2u) << "neither asks whether the SDK is initialised";
    EXPECT_EQ(calls[0].gameId, services.settings.InitGameId);
    EXPECT_EQ(calls[1].gameId, services.settings.ScriptGameId);
    EXPECT_FALSE(calls[0].testMode || calls[1].testMode);
    clearJournal();
    script->ThirdShow();  // not ready yet: asked anyway
    EXPECT_EQ(requests(), (std::vector<std::string>{"third placement show"}));
}

}  // namespace
}  // namespace haulroad
