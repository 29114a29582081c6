// How a level ends: failure collisions 2 s later, water 1 s later, the first cause winning, the
// finish completing at once whatever is pending, and a won level staying won.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayWorld.h"
#include "core/PrefsKeys.h"
#include "frontend/LevelSelection.h"
#include "missions/LevelCompleteScript.h"
#include "missions/LevelFailedScript.h"
#include "missions/MissionHandler.h"
#include "missions/WaterCollision.h"

namespace haulroad {
namespace {

// The truck carries the collision watcher, while the water and finish scripts sit on volumes of
// their own placed far from it. Tests call the hooks on these three directly, then step the engine
// to let the delayed calls fall due, so the moment of each cause is exact to the frame.
class LevelOutcomeTest : public test::GameplayScene {
  protected:
    LevelOutcomeTest() {
        watcher = truck->addComponent<LevelFailedScript>();
        SceneObject& water = engine.createObject("WaterVolume");
        water.setTag("Water");
        water.setPosition({0, 0, 100});  // away from the truck: the hooks are driven by hand
        water.addComponent<Collider>()->setTrigger(true);
        waterWatcher = water.addComponent<WaterCollision>();
        SceneObject& finishObject = engine.createObject("FinishArea");
        finishObject.setTag("Finish");
        finishObject.setPosition({0, 0, 200});
        finish = finishObject.addComponent<LevelCompleteScript>();
        LevelFailedScript::flag = false;  // left over from a previous level
        // Lets the added components start. The flag was lowered just before, so a test that finds
        // it raised knows the starting watchers did it, and each test begins with the outcome
        // still open.
        engine.runFrame();
    }

    // The watcher goes by the object's name, so the name is the argument that matters and the tag
    // serves the counter-examples. Obstacles stand 20 units apart from x = 100 on (100, 120, 140),
    // clear of the truck and of each other, so a frame run later causes no collision of its own.
    Collider& obstacle(const std::string& name, const std::string& tag = "Untagged") {
        SceneObject& o = engine.createObject(name);
        o.setTag(tag);
        o.setPosition({100.0f + 20.0f * static_cast<float>(placed_++), 0, 0});
        return *o.addComponent<Collider>();
    }

    // A cargo end point away from the truck; its hook is driven by hand.
    Collider& endPoint(float z) {
        // Callers pick a z that is still free: the water is at 100 and the finish at 200, so the
        // tests use 300 and 500.
        SceneObject& o = engine.createObject("EndPoint");
        o.setTag("EndPoint");
        o.setPosition({0, 0, z});
        Collider* volume = o.addComponent<Collider>();
        volume->setTrigger(true);
        return *volume;
    }

    // Reads the panel, not the outcome flag. The flag drops in the hook itself, but the panel
    // rises when the delayed call runs, so between the two the level is decided while this still
    // returns false.
    bool failed() const { return shown(controller->FailedPannel); }

    LevelFailedScript* watcher = nullptr;
    WaterCollision* waterWatcher = nullptr;
    LevelCompleteScript* finish = nullptr;

  private:
    // How many obstacles have been placed; the next one's x is derived from it.
    int placed_ = 0;
};

TEST_F(LevelOutcomeTest, FailureObjectsFailTheLevelTwoSecondsAfterTheCollision) {
    for (const char* name : {"RoadFailed", "Terrain", "Water"}) {
        SCOPED_TRACE(name);
        // All three names run in one scene, so each round must undo the one before: it left the
        // flag lowered, the panel up and the truck frozen. With the flag still lowered the next
        // collision would count as coming after the decision and start nothing.
        LevelFailedScript::flag = true;
        controller->FailedPannel->setActive(false);
        body->setKinematic(false);
        watcher->onCollisionBegan(obstacle(name));
        EXPECT_TRUE(logged(name));
        EXPECT_FALSE(LevelFailedScript::flag);
        // At 60 frames a second the 2 s delay is 120 frames: 119 must change nothing and the one
        // after them must bring the failure.
        engine.runFrames(119);
        EXPECT_FALSE(failed()) << "not at once";
        EXPECT_FALSE(body->isKinematic()) << "the truck drives on meanwhile";
        engine.runFrame();
        EXPECT_TRUE(failed());
        EXPECT_TRUE(body->isKinematic());
    }
}

TEST_F(LevelOutcomeTest, ObjectsMerelyTaggedLikeFailureObjectsDoNotFail) {
    ASSERT_TRUE(LevelFailedScript::flag) << "the watchers raised the flag when they started";
    // The tag is right but the name is not; the next line has the right word in the wrong case.
    // Both must miss, because names are compared exactly.
    watcher->onCollisionBegan(obstacle("Rock", "Terrain"));
    watcher->onCollisionBegan(obstacle("terrain"));
    // Longer than the 2 s collision delay, so a failure armed by mistake would have shown by now.
    runSeconds(3);
    EXPECT_FALSE(failed());
    EXPECT_TRUE(LevelFailedScript::flag);
}

TEST_F(LevelOutcomeTest, WaterFailsOneSecondAfterTheTruckFallsIn) {
    waterWatcher->onTriggerEntered(*truckCollider);
    const auto lines = logLines();
    // The hook writes two lines, the tag and then the flag, read here from the end because
    // starting up may have logged others. This has to be an ASSERT: with fewer than two lines the
    // unsigned size() - 2 would wrap round and index far outside the vector.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Player") << "the entering object's tag";
    EXPECT_EQ(lines.back(), "True") << "the outcome flag as it was on entry";
    EXPECT_FALSE(LevelFailedScript::flag);
    // The water's delay is 1 s, or 60 frames: 59 here and the last one below.
    engine.runFrames(59);
    EXPECT_FALSE(failed());
    engine.runFrame();
    EXPECT_TRUE(failed());
    EXPECT_TRUE(body->isKinematic());
}

// The collision comes at 0 s and is due at 2 s. The water follows at 0.5 s and, had it armed its
// own failure, would be due at 1.5 s, ahead of the first cause.
TEST_F(LevelOutcomeTest, TheFirstCauseWins) {
    watcher->onCollisionBegan(obstacle("RoadFailed"));
    runSeconds(0.5);
    waterWatcher->onTriggerEntered(*truckCollider);
    EXPECT_EQ(logLines().back(), "False") << "the water sees the outcome decided";
    EXPECT_FALSE(waterWatcher->isCallPending("LevelFailedFun"));
    // The half second already run is 30 frames, so these 89 end at frame 119 of the collision's
    // 120. They also pass frame 90, where the water's own failure would have fallen.
    engine.runFrames(89);
    EXPECT_FALSE(failed()) << "the water did not bring the failure forward";
    engine.runFrame();
    EXPECT_TRUE(failed());
}

TEST_F(LevelOutcomeTest, OthersEnteringTheWaterOnlyLeaveTheirTag) {
    SceneObject& log = engine.createObject("Log");
    log.setTag("Debris");
    log.setPosition({-100, 0, 0});
    // The hook logs the tag of whatever enters, but lowers the flag and arms the failure for the
    // player alone.
    waterWatcher->onTriggerEntered(*log.addComponent<Collider>());
    EXPECT_EQ(logLines().back(), "True");
    EXPECT_TRUE(logged("Debris"));
    EXPECT_TRUE(LevelFailedScript::flag);
}

TEST_F(LevelOutcomeTest, TheFinishCompletesWhileAFailureIsPending) {
    // Raised by hand so that the finish has something to clear; otherwise the check on it below
    // would prove nothing.
    timer->check = true;
    watcher->onCollisionBegan(obstacle("Terrain"));
    runSeconds(1);
    // The flag is already down from the collision, yet the finish completes: unlike the water and
    // the end point, it does not wait for an open outcome.
    finish->onTriggerEntered(*truckCollider);
    EXPECT_TRUE(shown(controller->CompletePannel));
    EXPECT_FALSE(timer->check) << "the countdown stops";
    EXPECT_FALSE(body->isKinematic()) << "the finish does not freeze the truck";
    // This second and the one before make up the collision's 2 s. The finish does not cancel the
    // call the watcher armed, so the failed panel still comes up.
    runSeconds(1);
    EXPECT_TRUE(failed()) << "the pending failure still runs";
}

TEST_F(LevelOutcomeTest, TheFinishActsOnceForThePlayerAndOnlyWhenTaggedFinish) {
    // The level played equals the count of open levels, so a win here has to open one more, 3 to
    // 4. Were the level lower, it would be a replay and the count would not show whether the
    // finish had acted.
    PrefsKeys::LevelNoSummer.write(prefs(), 3);
    PrefsKeys::UnlockLevelsSummer.write(prefs(), 3);

    // Two refusals in a row: a finish script on an object without the Finish tag, then the real
    // finish entered by something other than the player. The second must not use the finish up, as
    // the proper entry below still has to work.
    SceneObject& untaggedFinish = engine.createObject("FakeFinish");
    untaggedFinish.addComponent<LevelCompleteScript>()->onTriggerEntered(*truckCollider);
    finish->onTriggerEntered(obstacle("Trailer"));
    EXPECT_FALSE(shown(controller->CompletePannel));
    EXPECT_EQ(PrefsKeys::UnlockLevelsSummer.read(prefs()), 3);

    finish->onTriggerEntered(*truckCollider);
    EXPECT_EQ(PrefsKeys::UnlockLevelsSummer.read(prefs()), 4);
    EXPECT_FALSE(LevelFailedScript::flag) << "the finish decides the outcome";
    // Moves the played level up to the new count, so that a second win would be worth 5. Without
    // this the count would stay at 4 merely as a replay, and the test could not tell that the
    // finish had acted once.
    PrefsKeys::LevelNoSummer.write(prefs(), 4);
    finish->onTriggerEntered(*truckCollider);
    EXPECT_EQ(PrefsKeys::UnlockLevelsSummer.read(prefs()), 4) << "driving out and in again does nothing";
}

// A level won at the finish or at the cargo end point, in the timed mode with the countdown
// running, then one of the things that would have lost it.
struct WonThenCase {
    const char* win;
    // Matched as text by the test body. A word that no branch there knows runs no step at all and
    // passes as "nothing" would, so a new value needs its own branch.
    const char* then;
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as the struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const WonThenCase& c, std::ostream* os) {
    *os << c.win << " then " << c.then;
}

class WonLevelTest : public LevelOutcomeTest, public ::testing::WithParamInterface<WonThenCase> {
  protected:
    // The base constructor has already run its frame, so the handler and the end point added here
    // need another one to start. The 2 s limit is shorter than the 4 s the test waits, so a
    // countdown that went on or was set going again would reach its time-up.
    WonLevelTest() {
        LevelSelection::DecisionValue = 1;
        handler = truck->addComponent<MissionHandler>();
        endPointVolume = &endPoint(300);
        timer->setEnabled(true);
        timer->Minutes = 0;
        timer->Seconds = 2;
        engine.runFrame();
    }
    MissionHandler* handler = nullptr;
    Collider* endPointVolume = nullptr;
};

TEST_P(WonLevelTest, NothingAfterTheWinLosesTheLevelAndTheCountdownStaysStopped) {
    const std::string win = GetParam().win, then = GetParam().then;
    if (win == "finish") finish->onTriggerEntered(*truckCollider);
    if (win == "end point") handler->onTriggerEntered(*endPointVolume);
    EXPECT_FALSE(LevelFailedScript::flag);
    EXPECT_FALSE(timer->check) << "the win stops the countdown at once";

    if (then == "collision") watcher->onCollisionBegan(obstacle("RoadFailed"));
    if (then == "water") waterWatcher->onTriggerEntered(*truckCollider);
    // Sent by name through the controller, the way the game's buttons do it; on a won level it
    // must not set the countdown going again.
    if (then == "resume") controller->GenericFuntctionGameController("Resume");
    if (then == "pause and resume") {
        controller->GenericFuntctionGameController("Pause");
        controller->GenericFuntctionGameController("Resume");
    }
    // The longest of those waits is the end point's 2.5 s, against 2 s for a collision, 1 s for
    // the water and 2 s for the limit. After an end point win the complete panel appears only with
    // the reward, so the last check must come after this wait.
    runSeconds(4);  // past the failure delays, the time limit and the end point's reward delay
    EXPECT_FALSE(failed());
    EXPECT_FALSE(timeUp->activeSelf()) << "no time-up covers the win";
    // An exact comparison is right here: a single tick, in the constructor's frame or during the
    // four seconds, would move the value off 2.
    EXPECT_EQ(timer->Seconds, 2) << "the shown time stays where the win stopped it";
    EXPECT_TRUE(shown(controller->CompletePannel));
}

INSTANTIATE_TEST_SUITE_P(AfterTheWin, WonLevelTest,
                         ::testing::ValuesIn(std::vector<WonThenCase>{
                             {"finish", "nothing"},
                             {"finish", "collision"},
                             {"finish", "water"},
                             {"finish", "resume"},
                             {"finish", "pause and resume"},
                             {"end point", "nothing"},
                             {"end point", "collision"},
                             {"end point", "water"},
                             {"end point", "resume"},
                         }),
                         [](const auto& p) {
                             // googletest accepts only letters, digits and underscores in these
                             // names, and they must differ within the suite. {"finish", "pause and
                             // resume"} becomes finish_then_pause_and_resume.
                             std::string n = std::string(p.param.win) + "_then_" + p.param.then;
                             for (char& c : n) {
                                 if (c == ' ') c = '_';
                             }
                             return n;
                         });

// A level lost (the failed panel up) or won at the end point keeps its truck frozen: neither the
// drive button nor the pause panel, each sending "Resume", lets it drive on.
struct DecidedCase {
    const char* outcome;  // "collision", "water" or "end point"
    const char* player;   // "resume" or "pause and resume"
};

void PrintTo(const DecidedCase& c, std::ostream* os) {
    *os << c.outcome << ", " << c.player;
}

class DecidedLevelTest : public LevelOutcomeTest, public ::testing::WithParamInterface<DecidedCase> {
  protected:
    // Unlike WonLevelTest this leaves the countdown alone, since the question is who may release
    // the truck. The frame starts the handler before a hook is called on it.
    DecidedLevelTest() {
        handler = truck->addComponent<MissionHandler>();
        endPointVolume = &endPoint(300);
        engine.runFrame();
    }
    MissionHandler* handler = nullptr;
    Collider* endPointVolume = nullptr;
};

TEST_P(DecidedLevelTest, ResumeLeavesTheTruckFrozen) {
    const std::string outcome = GetParam().outcome, player = GetParam().player;
    if (outcome == "collision") watcher->onCollisionBegan(obstacle("Terrain"));
    if (outcome == "water") waterWatcher->onTriggerEntered(*truckCollider);
    if (outcome == "end point") handler->onTriggerEntered(*endPointVolume);
    runSeconds(3);  // past the failure delays and the end point's reward delay
    // These are ASSERTs because the resume below means something only on a level already decided,
    // with the truck held and the matching panel up.
    ASSERT_TRUE(body->isKinematic());
    ASSERT_TRUE(outcome == "end point" ? shown(controller->CompletePannel) : failed());

    // Both player actions end in the same Resume; the longer one merely puts a Pause in front of
    // it.
    if (player == "pause and resume") controller->GenericFuntctionGameController("Pause");
    controller->GenericFuntctionGameController("Resume");
    // Gives a release that comes a little later, and not just one inside the call, the time to
    // show.
    runSeconds(1);
    EXPECT_TRUE(body->isKinematic());
}

// Three outcomes times two player actions. No name generator is given, so googletest numbers the
// cases and the PrintTo text tells them apart.
INSTANTIATE_TEST_SUITE_P(Outcomes, DecidedLevelTest,
                         ::testing::ValuesIn(std::vector<DecidedCase>{
                             {"collision", "resume"},
                             {"collision", "pause and resume"},
                             {"water", "resume"},
                             {"water", "pause and resume"},
                             {"end point", "resume"},
                             {"end point", "pause and resume"},
                         }));

// Won at the end point while the cargo load still holds the truck: the load's end, under the same
// holder, does not let it go.
TEST_F(LevelOutcomeTest, AnEndPointTakenDuringTheLoadKeepsTheTruckAfterIt) {
    auto* handler = truck->addComponent<MissionHandler>();
    SceneObject& pickup = engine.createObject("Pickup");
    pickup.setTag("Wood");
    pickup.setPosition({0, 0, 400});
    pickup.addComponent<Collider>()->setTrigger(true);
    engine.createObject("EmptyBay", &pickup).setActive(false);
    Collider& endPointVolume = endPoint(500);
    engine.runFrame();

    handler->onTriggerEntered(*pickup.component<Collider>());
    runSeconds(1);
    // The load began 1 s ago, so its cargo (due at 1.5 s) and its release (due at 4.5 s) are both
    // still to come when the end point takes the truck as well.
    handler->onTriggerEntered(endPointVolume);
    // Ends 6 s after the load began, past its release at 4.5 s and the reward at 3.5 s. If the
    // release let go of the truck without regard to the win, the body would be free by now.
    runSeconds(5);  // past the load's release
    EXPECT_TRUE(body->isKinematic());
    controller->GenericFuntctionGameController("Resume");
    EXPECT_TRUE(body->isKinematic());
}

TEST_F(LevelOutcomeTest, TheFinishAfterTheTimeUpWinsNothing) {
    LevelSelection::DecisionValue = 1;
    // The mode value 1 plays the winter levels, so these are the keys a win would touch: it would
    // raise the count from 3 to 4.
    PrefsKeys::LevelNoWinter.write(prefs(), 3);
    PrefsKeys::UnlockLevelsWinter.write(prefs(), 3);
    timer->setEnabled(true);
    timer->Minutes = 0;
    timer->Seconds = 1;
    // Half a second more than the limit, so the time-up is there before the finish is reached.
    runSeconds(1.5);
    ASSERT_TRUE(timeUp->activeSelf());

    finish->onTriggerEntered(*truckCollider);
    EXPECT_FALSE(shown(controller->CompletePannel));
    EXPECT_EQ(PrefsKeys::UnlockLevelsWinter.read(prefs()), 3);
    // Nothing may be reported either: a completion that kept the panel and the count unchanged but
    // still announced itself would be caught here.
    EXPECT_EQ(countOf("game", "level complete"), 0);
}

// A lost timed level keeps its clock where it stood once the failed panel is up: it neither counts
// on behind the panel nor brings the time-up over it, whichever cause lost the level.
class CountdownBehindTheFailedPanel : public LevelOutcomeTest,
                                      public testing::WithParamInterface<const char*> {};

TEST_P(CountdownBehindTheFailedPanel, StopsWhereItStood) {
    const std::string cause = GetParam();
    LevelFailedScript::flag = true;
    timer->setEnabled(true);
    timer->Minutes = 0;
    // By the time the clock is read, 1.5 + 2.1 = 3.6 s have passed, so it cannot have run out by
    // itself. The 10 s that follow would more than use up the rest if it were still running.
    timer->Seconds = 8;
    runSeconds(1.5);
    // "water volume" is the trigger on the water's own object, failing after 1 s; "Water" goes to
    // the other branch, a collision with an object of that name, failing after 2 s.
    if (cause == "water volume") {
        waterWatcher->onTriggerEntered(*truckCollider);
    } else {
        watcher->onCollisionBegan(obstacle(cause));
    }
    runSeconds(2.1);
    ASSERT_TRUE(failed());
    const float left = timer->Seconds;
    EXPECT_GT(left, 0);
    runSeconds(10);
    // Compared for exact equality although it is a float: a stopped clock is not written to, and
    // any tick would change it.
    EXPECT_EQ(timer->Seconds, left) << "the clock ran on behind the failed panel";
    EXPECT_FALSE(timeUp->activeSelf()) << "the time-up came over the failed panel";
}

INSTANTIATE_TEST_SUITE_P(EachCause, CountdownBehindTheFailedPanel,
                         testing::Values("Water", "Terrain", "RoadFailed", "water volume"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             // Removes the spaces that googletest does not allow in a test name:
                             // remove() shifts the kept characters forward and erase() cuts off
                             // the tail, so "water volume" becomes watervolume.
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

TEST_F(LevelOutcomeTest, WithoutControllerAFailureIsReportedNotFatal) {
    // Gone at once, before the collision, so the delayed failure finds no controller when it runs
    // 2 s later. The log is what is left to check, since the panels were reached through that
    // controller.
    controllerObject->destroyNow();
    watcher->onCollisionBegan(obstacle("Terrain"));
    runSeconds(2);
    EXPECT_GE(countOf("log", "the GameController is missing"), 1);
}

}  // namespace
}  // namespace haulroad
