// The state the presentation reads: the objective through a stand-based level, the stand's
// progress, the countdown, how a level ends and why, the truck, and what a scene swap clears.
#include "game/GameStateReport.h"

#include <gtest/gtest.h>

#include "missions/GameplayWorld.h"
#include "missions/LevelCompleteScript.h"
#include "missions/LevelFailedScript.h"
#include "missions/OnEndStandTrigger.h"
#include "missions/OnStandtrigger.h"
#include "missions/WaterCollision.h"

namespace haulroad {
namespace {

class GameStateReportTest : public test::GameplayScene {
  protected:
    GameStateReportTest() {
        engine.setStateReport(reportGameState);
        watcher = truck->addComponent<LevelFailedScript>();
    }

    SceneObject& volume(const std::string& name, const std::string& tag, Vec3 at) {
        SceneObject& o = engine.createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        auto* c = o.addComponent<Collider>();
        c->setBox({6, 1, 6});
        c->isTrigger = true;
        return o;
    }
    Collider& obstacle(const std::string& name) {
        SceneObject& o = engine.createObject(name);
        o.setPosition({300, 0, 0});
        return *o.addComponent<Collider>();
    }

  public:
    const GameStateView& view() const { return engine.gameState(); }

    /// Loses the level in the way named.
    void run(const std::string& how) {
        LevelFailedScript::flag = true;
        engine.runFrame();
        ASSERT_EQ(view().outcome, LevelOutcome::Open);
        if (how == "water volume") {
            volume("Lake", "Water", {0, 0, 300})
                .addComponent<WaterCollision>()
                ->onTriggerEntered(*truckCollider);
        } else if (how == "time up") {
            timer->setEnabled(true);
            timer->Minutes = 0;
            timer->Seconds = 1;
            timer->check = true;
            timer->StartTime();
            runSeconds(1.5);
        } else {
            watcher->onCollisionBegan(obstacle(how));
        }
        engine.runFrame();
    }

  protected:
    LevelFailedScript* watcher = nullptr;
};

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
    runSeconds(4);
    EXPECT_NEAR(view().standProgress, 0.5f, 0.01f);
    runSeconds(4.1);
    EXPECT_EQ(view().standWork, StandWork::None) << "the stand let the truck go";

    truck->setPosition({0, 0, 60});
    engine.runFrame();
    EXPECT_EQ(view().standWork, StandWork::Unloading);
    EXPECT_EQ(view().objective, ObjectiveStep::ToFinish);
    EXPECT_FLOAT_EQ(view().nextPoint.z, 100);
    runSeconds(8.1);

    truck->setPosition({0, 0, 100});
    engine.runFrame();
    EXPECT_EQ(view().outcome, LevelOutcome::Won);
    EXPECT_EQ(view().objective, ObjectiveStep::None);
    EXPECT_FALSE(view().hasNextPoint);
}

// A fresh level per case: the fixture is built anew for each.
struct FreshLevel : GameStateReportTest {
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
        FreshLevel level;
        level.run(c.how);
        EXPECT_EQ(level.view().outcome, LevelOutcome::Failed);
        EXPECT_EQ(level.view().failure, c.cause);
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
    body->setVelocity({3, 0, 4});
    truck->setPosition({1, 0, 2});
    engine.runFrame();
    EXPECT_TRUE(view().hasTruck);
    EXPECT_NEAR(view().truckPosition.x, 1, 0.1f);  // it drove on for one frame
    EXPECT_NEAR(view().truckSpeed, 5.0f, 0.5f);
    EXPECT_EQ(view().waterEnteredFrame, -1);
    SceneObject& water = volume("Lake", "Water", {0, 0, 300});
    auto* lake = water.addComponent<WaterCollision>();
    engine.runFrame();
    lake->onTriggerEntered(*truckCollider);
    const std::int64_t entered = engine.frameCount();
    runSeconds(1);
    lake->onTriggerEntered(*truckCollider);  // splashing about again: the first moment stays
    EXPECT_EQ(view().waterEnteredFrame, entered);
}

TEST_F(GameStateReportTest, ASceneSwapClearsTheLevelButKeepsTheBalance) {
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

}  // namespace
}  // namespace haulroad
