// The state the presentation reads: the objective through a stand-based level, the stand's
// progress, the countdown, how a level ends and why, the truck, and what a scene swap clears.
#include "game/GameStateReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/GameManager.h"
#include "frontend/MenuWorld.h"
#include "missions/GameplayWorld.h"
#include "missions/LevelCompleteScript.h"
#include "missions/LevelFailedScript.h"
#include "missions/OnEndStandTrigger.h"
#include "missions/OnStandtrigger.h"
#include "missions/WaterCollision.h"

namespace haulroad {
namespace {

// Checks the state view that GameStateReport fills in frame by frame. A test builds a scene,
// changes it by moving objects or calling the game's scripts directly, runs a frame and then reads
// engine.gameState(); a change made between frames needs that frame before the view can show it.
// GameStateReportTest does this over a gameplay scene with a truck, a timer and a controller, and
// GameStateReportFollows extends it with a table of scene changes. GarageStateTest does the same
// over the menu scene, where the view describes the truck on show and its price.
class GameStateReportTest : public test::GameplayScene {
  protected:
    // The report is installed before the first frame, so each frame a test runs is already seen by
    // it. The watcher sits on the truck so that tests can hand it collisions themselves.
    GameStateReportTest() {
        engine.setStateReport(GameStateReport{});
        watcher = truck->addComponent<LevelFailedScript>();
    }

    // Returns the object so that the caller can add the script that gives the volume its role;
    // until then it is just a tagged trigger box. Volumes meant to be driven into are placed 40
    // apart along z, so the truck touches one at a time. The lakes stand at z 300, out of its
    // reach, and their entry is called by hand.
    SceneObject& volume(const std::string& name, const std::string& tag, Vec3 at) {
        SceneObject& o = engine.createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        auto* c = o.addComponent<Collider>();
        c->setBox({6, 1, 6});
        c->setTrigger(true);
        return o;
    }
    // Parked 300 to the side so that the truck never runs into it by itself. Obstacles differ in
    // nothing but their name, so the name alone decides which cause of failure the watcher
    // reports.
    Collider& obstacle(const std::string& name) {
        SceneObject& o = engine.createObject(name);
        o.setPosition({300, 0, 0});
        return *o.addComponent<Collider>();
    }

  public:
    const GameStateView& view() const { return engine.gameState(); }

    /// Loses the level in the way named.
    void run(const std::string& how) {
        // The flag is static and outlives the fixture, so it is set here rather than left as an
        // earlier case had it.
        LevelFailedScript::flag = true;
        engine.runFrame();
        // Shows that the level was still open, so the outcome read later comes from this call. A
        // failed ASSERT returns from run() only; the caller's own checks still run.
        ASSERT_EQ(view().outcome, LevelOutcome::Open);
        if (how == "water volume") {
            // The entry goes to the volume's own script and not to the watcher. That makes this a
            // different path from an obstacle named "Water", although both end in the same cause.
            volume("Lake", "Water", {0, 0, 300})
                .addComponent<WaterCollision>()
                ->onTriggerEntered(*truckCollider);
        } else if (how == "time up") {
            // A countdown of 0:01 is set up before StartTime() and then given 1.5 s, enough to run
            // out with half a second to spare.
            timer->setEnabled(true);
            timer->Minutes = 0;
            timer->Seconds = 1;
            timer->check = true;
            timer->StartTime();
            runSeconds(1.5);
        } else {
            watcher->onCollisionBegan(obstacle(how));
        }
        // The collision and the water entry were delivered between frames, so one more frame is
        // needed for the view to take in the loss.
        engine.runFrame();
    }

  protected:
    LevelFailedScript* watcher = nullptr;
};

// Walks one truck through pick-up, delivery and finish by setting its position; the frame after
// each move lets the volume there notice it. The objective moves on when the truck enters a stand,
// while the loading or unloading still runs.
TEST_F(GameStateReportTest, TheObjectiveFollowsAStandLevelFromPickUpToFinish) {
    volume("PickupStand", "wood", {0, 0, 20}).addComponent<OnStandtrigger>();
    volume("DeliveryStand", "wood", {0, 0, 60}).addComponent<OnEndStandTrigger>();
    volume("FinishArea", "Finish", {0, 0, 100}).addComponent<LevelCompleteScript>();
    engine.runFrame();
    EXPECT_EQ(view().objective, ObjectiveStep::ToPickUp);
    EXPECT_TRUE(view().hasNextPoint);
    EXPECT_FLOAT_EQ(view().nextPoint.z, 20);
    EXPECT_EQ(view().standWork, StandWork::None);

    truck->setPosition({0, 0, 20});
    engine.runFrame();
    EXPECT_EQ(view().standWork, StandWork::Loading);
    EXPECT_EQ(view().objective, ObjectiveStep::ToDelivery) << "the pick-up is spent once it took the truck";
    EXPECT_FLOAT_EQ(view().nextPoint.z, 60);
    // The stand's work takes 8 s, so 4 s in gives 4 / 8 = 0.5; the tolerance covers the frame
    // already run on arrival. The next 4.1 s bring the total just past 8 s, and the stand lets go.
    runSeconds(4);
    EXPECT_NEAR(view().standProgress, 0.5f, 0.01f);
    runSeconds(4.1);
    EXPECT_EQ(view().standWork, StandWork::None) << "the stand let the truck go";

    truck->setPosition({0, 0, 60});
    engine.runFrame();
    EXPECT_EQ(view().standWork, StandWork::Unloading);
    EXPECT_EQ(view().objective, ObjectiveStep::ToFinish);
    EXPECT_FLOAT_EQ(view().nextPoint.z, 100);
    // Outlasts the 8 s of unloading, so the truck is free again before it is moved to the finish.
    runSeconds(8.1);

    truck->setPosition({0, 0, 100});
    engine.runFrame();
    EXPECT_EQ(view().outcome, LevelOutcome::Won);
    EXPECT_EQ(view().objective, ObjectiveStep::None);
    EXPECT_FALSE(view().hasNextPoint);
}

// A fresh level per case: the fixture is built anew for each.
struct FreshLevel : GameStateReportTest {
    // GoogleTest's Test leaves TestBody() pure virtual, so an empty one is needed to create the
    // fixture as a plain local object. Made this way, only its constructor and destructor run;
    // GoogleTest does not call SetUp() or TearDown() on it.
    void TestBody() override {}
};

TEST(GameStateReportCauses, EachWayOfLosingNamesItsCause) {
    struct Case {
        const char* how;
        FailureCause cause;
    };
    for (const Case& c : {Case{"Terrain", FailureCause::Terrain},
                          Case{"RoadFailed", FailureCause::FailureObject}, Case{"Water", FailureCause::Water},
                          Case{"water volume", FailureCause::Water}, Case{"time up", FailureCause::TimeUp}}) {
        SCOPED_TRACE(c.how);
        // Built and destroyed within one pass of the loop, so a level lost in one case is gone
        // before the next begins.
        FreshLevel level;
        level.run(c.how);
        EXPECT_EQ(level.view().outcome, LevelOutcome::Failed);
        EXPECT_EQ(level.view().failure, c.cause);
        // Hitting an object named "Water" fails the level with the same cause but does not put the
        // truck in water; only entering the volume does.
        EXPECT_EQ(level.view().truckInWater, std::string(c.how) == "water volume");
    }
}

TEST_F(GameStateReportTest, TheCountdownShowsItsTimeAndWhetherItRuns) {
    engine.runFrame();
    EXPECT_FALSE(view().countdown.shown) << "a level without the timed mode has none";
    timer->setEnabled(true);
    timer->Minutes = 2;
    timer->Seconds = 5;
    timer->check = true;
    timer->StartTime();
    // Starting from 2:05, 2.5 s take off two whole seconds and leave 2:03. The extra half second
    // keeps the reading away from the moment the display changes.
    runSeconds(2.5);
    EXPECT_TRUE(view().countdown.shown);
    EXPECT_TRUE(view().countdown.running);
    EXPECT_EQ(view().countdown.minutes, 2);
    EXPECT_EQ(view().countdown.seconds, 3);
    controller->GenericFuntctionGameController("Pause");
    runSeconds(1);
    EXPECT_TRUE(view().paused);
    EXPECT_FALSE(view().countdown.running);
}

TEST_F(GameStateReportTest, TheTruckIsReportedAndTheMomentItEntersWater) {
    // The speed is the length of the velocity: the square root of 3 * 3 + 4 * 4 is 5. At 60 frames
    // a second the truck moves about 0.05 along x in one frame, which the 0.1 tolerance on its
    // position allows.
    body->setVelocity({3, 0, 4});
    truck->setPosition({1, 0, 2});
    engine.runFrame();
    EXPECT_TRUE(view().hasTruck);
    EXPECT_NEAR(view().truckPosition.x, 1, 0.1f);  // it drove on for one frame
    EXPECT_NEAR(view().truckSpeed, 5.0f, 0.5f);
    // -1 stands for a truck that has not entered water yet.
    EXPECT_EQ(view().waterEnteredFrame, -1);
    SceneObject& water = volume("Lake", "Water", {0, 0, 300});
    auto* lake = water.addComponent<WaterCollision>();
    engine.runFrame();
    lake->onTriggerEntered(*truckCollider);
    // Read straight after the entry with no frame in between, so it is the frame count at which
    // the water was entered.
    const std::int64_t entered = engine.frameCount();
    runSeconds(1);
    lake->onTriggerEntered(*truckCollider);  // splashing about again: the first moment stays
    EXPECT_EQ(view().waterEnteredFrame, entered);
}

// The report keeps the objects it reads between frames: every way the scene can change under it
// must show in the next frame's view, as a walk of the whole scene would find it.
class GameStateReportFollows : public GameStateReportTest, public ::testing::WithParamInterface<std::size_t> {
  protected:
    // Each change is applied to a scene that has already been reported once. hasTruck is also the
    // expected hasNextPoint, and nextPointZ is not checked when there is no truck, so those rows
    // just hold 0.
    struct Case {
        const char* change;
        std::function<void(GameStateReportFollows&, SceneObject& stand)> apply;
        bool hasTruck;
        float nextPointZ;  // the objective's point; the stand is at 20, the delivery at 60
    };
    using T = GameStateReportFollows;

  public:
    // Static and public because the suite's instantiation below asks for the size before any
    // fixture exists. The list is built on the first call, so it does not depend on the order in
    // which globals are initialised.
    static const std::vector<Case>& cases() {
        static const std::vector<Case> all{
            {"nothing", [](T&, SceneObject&) {}, true, 20},
            {"a nearer pick-up stand is made",
             [](T& t, SceneObject&) {
                 // There are now pick-ups at 20 and 10, and the point has to move to the new one.
                 t.volume("Nearer", "wood", {0, 0, 10}).addComponent<OnStandtrigger>();
             },
             true, 10},
            {"an object gains a stand",
             [](T& t, SceneObject&) {
                 // Has neither tag nor collider, unlike the stands volume() makes: the script
                 // alone must be enough for the report to find it.
                 SceneObject& plain = t.engine.createObject("Plain");
                 plain.setPosition({0, 0, 5});
                 plain.addComponent<OnStandtrigger>();
             },
             true, 5},
            {"the stand is destroyed", [](T&, SceneObject& stand) { stand.destroyNow(); }, true, 60},
            {"the stand goes under an inactive parent",
             [](T& t, SceneObject& stand) {
                 // The parent is inactive before the stand joins it, and the stand's own active
                 // switch is not touched. The reparenting alone must take the stand out, leaving
                 // the delivery at 60.
                 SceneObject& off = t.engine.createObject("Off");
                 off.setActive(false);
                 stand.setParent(&off);
             },
             true, 60},
            {"the stand is deactivated", [](T&, SceneObject& stand) { stand.setActive(false); }, true, 60},
            {"the stand's parent is deactivated",
             [](T& t, SceneObject& stand) {
                 SceneObject& group = t.engine.createObject("Group");
                 stand.setParent(&group);
                 // Lets the report see the stand under its still active parent first. Without this
                 // frame the reparenting and the deactivation would be noticed together, and the
                 // parent's change would not be tested alone.
                 t.engine.runFrame();
                 group.setActive(false);
             },
             true, 60},
            {"the truck is deactivated", [](T& t, SceneObject&) { t.truck->setActive(false); }, false, 0},
            {"the stand moves",
             [](T&, SceneObject& stand) {
                 stand.setPosition({0, 0, 30});
             },
             true, 30},
            {"the truck loses its tag", [](T& t, SceneObject&) { t.truck->setTag("Untagged"); }, false, 0},
            {"another object takes the tag",
             [](T& t, SceneObject&) {
                 // The tag passes to another object between two frames, so there is a truck in
                 // both views, but not the same one. The stand is untouched and stays the next
                 // point at 20.
                 t.truck->setTag("Untagged");
                 SceneObject& other = t.engine.createObject("Other");
                 other.setPosition({0, 0, 50});
                 other.setTag("Player");
             },
             true, 20},
        };
        return all;
    }
};

TEST_P(GameStateReportFollows, TheSceneChangingBetweenFrames) {
    const Case& c = cases()[GetParam()];
    SCOPED_TRACE(c.change);
    SceneObject& stand = volume("PickupStand", "wood", {0, 0, 20});
    stand.addComponent<OnStandtrigger>();
    volume("DeliveryStand", "wood", {0, 0, 60}).addComponent<OnEndStandTrigger>();
    // The first frame lets the report gather the objects it keeps; the change after it then tests
    // whether they are brought up to date.
    engine.runFrame();
    ASSERT_FLOAT_EQ(view().nextPoint.z, 20);
    c.apply(*this, stand);
    engine.runFrame();
    EXPECT_EQ(view().hasTruck, c.hasTruck);
    // Without a truck no next point is expected, even though both stands are still in the scene.
    EXPECT_EQ(view().hasNextPoint, c.hasTruck);
    if (c.hasTruck) {
        EXPECT_FLOAT_EQ(view().nextPoint.z, c.nextPointZ);
    }
}
// The parameter is an index into cases(). Range leaves out its end, so the indexes run from 0 to
// size - 1 and a new row is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(EveryChange, GameStateReportFollows,
                         ::testing::Range(std::size_t{0}, GameStateReportFollows::cases().size()));

TEST_F(GameStateReportTest, TheSoundSwitchFollowsTheStore) {
    engine.runFrame();
    EXPECT_TRUE(view().soundOn);
    // The stored value is inverted: 1 turns the sound off, 0 turns it on.
    prefs().setInt("sound", 1);
    engine.runFrame();
    EXPECT_FALSE(view().soundOn);
    {
        // The batch ends with this block, before the next frame runs, so the view must also follow
        // a value written through a batch.
        PrefsStore::Batch batch(prefs());
        prefs().setInt("sound", 0);
    }
    engine.runFrame();
    EXPECT_TRUE(view().soundOn);
}

TEST_F(GameStateReportTest, ASceneSwapClearsTheLevelButKeepsTheBalance) {
    // The new scene creates nothing, so a failure or a truck still in the view could only come
    // from the level just left.
    engine.registerScene("Elsewhere", [](Engine&) {});
    watcher->onCollisionBegan(obstacle("Terrain"));
    engine.runFrame();
    ASSERT_EQ(view().outcome, LevelOutcome::Failed);
    engine.loadScene("Elsewhere");
    engine.runFrame();
    EXPECT_EQ(view().outcome, LevelOutcome::Open);
    EXPECT_EQ(view().failure, FailureCause::None);
    EXPECT_FALSE(view().hasTruck);
}

// The garage's truck on show with its name and whole price, whatever the price text's count-up
// shows at the moment; owned once bought.
class GarageStateTest : public test::MenuWorld {
  protected:
    GarageStateTest() { engine.setStateReport(GameStateReport{}); }
    const GarageView& garage() const { return engine.gameState().garage; }
};

TEST_F(GarageStateTest, TheTruckOnShowWithItsNameAndWholePrice) {
    auto& g = buildGarage({0, 1050});
    g.Vehicles_List[0]->truckName = "Red Hauler";
    g.Vehicles_List[1]->truckName = "Blue Runner";
    GameManager::Instance(engine).setCoins(5000);
    engine.runFrame();
    EXPECT_TRUE(garage().shown);
    EXPECT_EQ(garage().truck, 0);
    EXPECT_EQ(garage().name, "Red Hauler");
    EXPECT_TRUE(garage().owned);
    EXPECT_EQ(garage().price, 0);

    g.Next();
    // The price text climbs by 100 a frame and reaches 1100, the first multiple not below 1050, on
    // the 11th frame. Fourteen frames therefore cover the whole climb and a few at rest.
    for (int frame = 0; frame < 14; ++frame) {
        engine.runFrame();
        SCOPED_TRACE("frame " + std::to_string(frame) + " of the count-up, showing " +
                     g.VehiclePriceText->text());
        EXPECT_EQ(garage().truck, 1);
        EXPECT_EQ(garage().name, "Blue Runner");
        EXPECT_EQ(garage().price, 1050) << "the price, not the count caught mid-way nor its 1100";
        EXPECT_FALSE(garage().owned);
    }

    g.OnBuy();
    g.OnBuyYes();
    engine.runFrame();
    EXPECT_TRUE(garage().owned);
    // Buying sets the truck's price to 0, and that is what the view reports afterwards rather than
    // the 1050 paid.
    EXPECT_EQ(garage().price, 0);
}

// The first garage on an active object is the one on show, as a search of the scene finds it,
// however the garages' activity changes between frames.
TEST_F(GarageStateTest, TheFirstGarageOnAnActiveObjectFollowsTheirActivity) {
    auto& first = buildGarage({0});
    auto& second = buildGarage({500});
    SceneObject& holder = engine.createObject("Holder");  // after the first in the scene's order
    second.object().setParent(&holder);
    engine.runFrame();
    ASSERT_TRUE(garage().shown);
    ASSERT_EQ(garage().price, 0);
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool shown;
        std::int32_t price;  // 0: the first garage's truck, 500: the second's
    };
    // The steps build on one another, so their order matters: the second garage shows again in the
    // third step only because its parent was switched off in the one before. A disabled garage on
    // an active object still counts as the first, so nothing is shown instead of the second
    // garage's 500. Destroying the first must stay last, because the other steps use the reference
    // to it.
    const std::vector<Step> steps{
        {"the first's object deactivated", [&] { first.object().setActive(false); }, true, 500},
        {"the second's parent deactivated", [&] { holder.setActive(false); }, false, 0},
        {"the second's parent active again", [&] { holder.setActive(true); }, true, 500},
        {"the first's object active again", [&] { first.object().setActive(true); }, true, 0},
        {"the first disabled: it is still the one found", [&] { first.setEnabled(false); }, false, 0},
        {"the first enabled again", [&] { first.setEnabled(true); }, true, 0},
        {"the first destroyed", [&] { first.object().destroyNow(); }, true, 500},
    };
    for (const Step& s : steps) {
        s.apply();
        engine.runFrame();
        EXPECT_EQ(garage().shown, s.shown) << s.change;
        EXPECT_EQ(garage().price, s.price) << s.change;
    }
}

TEST_F(GarageStateTest, NoGarageOrNoTruckThereShowsNone) {
    engine.runFrame();
    EXPECT_FALSE(garage().shown) << "no garage in the scene";
    auto& g = buildGarage({0});
    // Emptied before the garage's first frame, so it is never reported with a truck and the view
    // has no earlier name or price to fall back on.
    g.Vehicles_List.clear();  // a list that holds no truck where the garage looks
    engine.runFrame();
    EXPECT_FALSE(garage().shown);
    EXPECT_EQ(garage().name, "");
}

}  // namespace
}  // namespace haulroad
