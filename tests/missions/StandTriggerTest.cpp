// The pick-up and delivery stands: the 8-second pause, the panels, the phase groups and the cargo
// shown on the truck, driven through the physics world and through the trigger hooks.
#include <gtest/gtest.h>

#include "GameplayWorld.h"
#include "missions/OnEndStandTrigger.h"
#include "missions/OnStandtrigger.h"

namespace haulroad {
namespace {

class StandTriggerTest : public test::GameplayScene {
  protected:
    // Each group starts in the state opposite to the one its stand should leave it in: the pick-up
    // stand hides the first and shows the second, the delivery stand does the same with the third
    // and fourth. A step left out therefore shows up as a group that has not changed.
    StandTriggerTest() {
        pickupData = &group("PickupPointData", true);
        endPointData = &group("EndPointData", false);
        levelsData = &group("LevelsData", true);
        parkingData = &group("ParkingData", false);
    }

    // The default place is 20 units ahead of the truck's start, so a test can drive in and out by
    // setting the truck's position. Run a frame after the call and before using a hook, so that
    // the stand starts with its groups already set.
    OnStandtrigger& pickupStand(const std::string& tag, Vec3 at = {0, 0, 20}) {
        auto* stand = standVolume("PickupStand", tag, at).addComponent<OnStandtrigger>();
        stand->PickupPointData.reset(pickupData);
        stand->EndPointData.reset(endPointData);
        return *stand;
    }

    OnEndStandTrigger& deliveryStand(const std::string& tag) {
        auto* stand = standVolume("DeliveryStand", tag, {0, 0, -40}).addComponent<OnEndStandTrigger>();
        stand->LevelsData.reset(levelsData);
        stand->ParkingData.reset(parkingData);
        return *stand;
    }

    // Child 0 of the panel is the loading indicator, shown at a pick-up; child 1 is its
    // counterpart for unloading, shown at a delivery.
    bool indicator(std::size_t i) const { return truckLoadPanel->child(i)->activeSelf(); }

    SceneObject* pickupData = nullptr;
    SceneObject* endPointData = nullptr;
    SceneObject* levelsData = nullptr;
    SceneObject* parkingData = nullptr;

  private:
    SceneObject& standVolume(const std::string& name, const std::string& tag, Vec3 at) {
        SceneObject& o = engine.createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        auto* c = o.addComponent<Collider>();
        c->setBox({6, 1, 6});
        // A trigger reports the truck's entry and exit without standing in its way.
        c->setTrigger(true);
        return o;
    }

    SceneObject& group(const std::string& name, bool active) {
        SceneObject& g = engine.createObject(name);
        g.setActive(active);
        return g;
    }
};

TEST_F(StandTriggerTest, PickupFreezesTheTruckForExactlyEightSecondsOfGameTime) {
    OnStandtrigger& stand = pickupStand("crate");
    engine.runFrame();
    ASSERT_FALSE(body->isKinematic());

    truck->setPosition({0, 0, 20});  // into the stand
    // The physics world finds the overlap during this frame and calls the entry hook, so the pause
    // is counted from here.
    engine.runFrame();
    EXPECT_TRUE(body->isKinematic()) << "frozen on entry";
    EXPECT_TRUE(truckLoadPanel->activeSelf());
    EXPECT_TRUE(indicator(0));
    EXPECT_FALSE(indicator(1));
    EXPECT_FALSE(pickupData->activeSelf());
    EXPECT_TRUE(endPointData->activeSelf());
    EXPECT_EQ(shownCargo(), (std::vector<std::size_t>{1}));
    EXPECT_TRUE(OnStandtrigger::isActive);

    // One frame short of the 480 that make up 8 s, when nothing may have been released yet.
    engine.runFrames(479);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(truckLoadPanel->activeSelf());
    EXPECT_FALSE(shown(controller->InstructionPannel));
    engine.runFrame();  // 8 s = 480 frames after the entry
    EXPECT_FALSE(body->isKinematic()) << "released";
    EXPECT_FALSE(truckLoadPanel->activeSelf());
    EXPECT_TRUE(shown(controller->InstructionPannel));

    // Out clears the static flag; back in finds the stand spent.
    truck->setPosition({0, 0, 0});
    engine.runFrame();
    // The exit hook lowers the flag even though the stand has already been used.
    EXPECT_FALSE(OnStandtrigger::isActive);
    truck->setPosition({0, 0, 20});
    engine.runFrame();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(truckLoadPanel->activeSelf());
    // FadeCam is the stand's delayed call at the end of the pause. None pending means the second
    // entry armed nothing, so no release is still to come either.
    EXPECT_FALSE(stand.isCallPending("FadeCam"));
}

TEST_F(StandTriggerTest, EachStandHoldsTheTruckForItsOwnPause) {
    struct Case {
        bool delivery;
        float pause;  // seconds the level states
    };
    // One pause shorter and one longer than the usual 8 s, and zero as the edge case, spread over
    // both kinds of stand.
    for (const Case c : {Case{false, 3}, Case{true, 12.5f}, Case{false, 0}}) {
        SCOPED_TRACE((c.delivery ? "delivery " : "pick-up ") + std::to_string(c.pause));
        // Both kinds are handled through their common base from here on, so that the timing checks
        // are written once.
        Behaviour* stand = nullptr;
        if (c.delivery) {
            OnEndStandTrigger& d = deliveryStand("wood");
            d.pauseSeconds = c.pause;
            stand = &d;
        } else {
            OnStandtrigger& p = pickupStand("wood");
            p.pauseSeconds = c.pause;
            stand = &p;
        }
        engine.runFrame();
        stand->onTriggerEntered(*truckCollider);
        ASSERT_TRUE(body->isKinematic());
        // Adding 0.5 rounds to the nearest frame, where a bare cast would cut a product just below
        // a whole number down by one. 12.5 s gives 750 frames, 3 s gives 180.
        const int frames = static_cast<int>(c.pause * 60 + 0.5f);
        // With a pause of zero there is no frame before the end, and frames - 1 would be -1. The
        // truck is still frozen on entry and let go in the next frame.
        if (frames > 0) {
            engine.runFrames(frames - 1);
            EXPECT_TRUE(body->isKinematic()) << "still held a frame before its pause ends";
        }
        engine.runFrame();
        EXPECT_FALSE(body->isKinematic()) << "released once its pause is over";
        stand->object().destroy();
        // Frees the truck even if the checks above failed, so that one bad case does not carry
        // over into the next.
        body->setKinematic(false);
        engine.runFrame();
    }
}

TEST_F(StandTriggerTest, TheStandsOwnTagChoosesTheCargoModel) {
    struct Case {
        const char* tag;
        std::vector<std::size_t> shown;
    };
    // The tag is compared exactly, so "barrel" shows model 6 but "Barrel" shows none. These
    // lower-case tags and their indices belong to the stands; the mission handler has a table of
    // its own.
    const Case cases[] = {{"wood", {0}},  {"crate", {1}},  {"cement", {2}}, {"drum", {3}}, {"wheel", {4}},
                          {"block", {5}}, {"barrel", {6}}, {"Barrel", {}},  {"Drum", {}},  {"Untagged", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The model of the case before is still visible and would be counted with this one. The
        // end point group is hidden again for the same reason, so that the check on it tests this
        // stand.
        for (std::size_t i = 0; i < kCargoModels; ++i) cargoHolder->child(i)->setActive(false);
        endPointData->setActive(false);
        OnStandtrigger& stand = pickupStand(c.tag, {100, 0, 100});
        engine.runFrame();
        stand.onTriggerEntered(*truckCollider);
        EXPECT_EQ(shownCargo(), c.shown);
        EXPECT_TRUE(endPointData->activeSelf()) << "the rest of the sequence runs for any tag";
        stand.object().destroyNow();
    }
}

TEST_F(StandTriggerTest, OnlyThePlayerArmsAStand) {
    OnStandtrigger& stand = pickupStand("wood");
    SceneObject& other = engine.createObject("Trailer");
    auto* otherCollider = other.addComponent<Collider>();
    // With a collider and a body the trailer is built like the truck and differs by lacking the
    // Player tag, which is what the stand goes by.
    other.addComponent<RigidBody>();
    engine.runFrame();

    stand.onTriggerEntered(*otherCollider);
    EXPECT_TRUE(pickupData->activeSelf());
    EXPECT_FALSE(truckLoadPanel->activeSelf());
    EXPECT_FALSE(stand.isCallPending("FadeCam"));

    stand.onTriggerEntered(*truckCollider);
    // The trailer's entry did not use the stand up; the same stand still works when the truck
    // arrives.
    EXPECT_FALSE(pickupData->activeSelf()) << "the stand was still armed";
}

TEST_F(StandTriggerTest, DeliveryUnloadsAndBringsInTheParkingPhase) {
    SceneObject& firstWooden = engine.createObject("Planks");
    firstWooden.setTag("wooden");
    SceneObject& secondWooden = engine.createObject("MorePlanks");
    secondWooden.setTag("wooden");
    OnEndStandTrigger& stand = deliveryStand("barrel");
    // Model 6 is the one that matches this stand's tag, "barrel", so it is the one to be unloaded.
    cargoHolder->child(6)->setActive(true);  // brought from the pick-up
    engine.runFrame();

    stand.onTriggerEntered(*truckCollider);
    EXPECT_TRUE(logged("TruckEnter"));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(truckLoadPanel->activeSelf());
    EXPECT_FALSE(indicator(0));
    EXPECT_TRUE(indicator(1));
    EXPECT_FALSE(firstWooden.activeSelf());
    EXPECT_TRUE(secondWooden.activeSelf()) << "only the first object tagged wooden goes";
    EXPECT_TRUE(parkingData->activeSelf());
    EXPECT_FALSE(levelsData->activeSelf());
    EXPECT_TRUE(OnEndStandTrigger::isActivee);

    // The unloading belongs to the end of the pause and not to the entry: the cargo is still there
    // at 7.9 s and gone at 8 s, together with the release.
    runSeconds(7.9);
    EXPECT_TRUE(cargoShown(6)) << "on the truck while it unloads";
    runSeconds(0.1);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(truckLoadPanel->activeSelf());
    EXPECT_TRUE(shown(controller->InstructionPannel));
    EXPECT_FALSE(cargoShown(6)) << "unloaded";

    stand.onTriggerExited(*truckCollider);
    EXPECT_FALSE(OnEndStandTrigger::isActivee) << "leaving clears the flag although the stand is spent";
    stand.onTriggerEntered(*truckCollider);
    // The stand logs this when it accepts the truck, so a count still at 1 after the second entry
    // shows that it was refused.
    EXPECT_EQ(countOf("log", "TruckEnter"), 1);

    // Puts the model back to call the unloading step by itself, apart from the pause that normally
    // leads to it.
    cargoHolder->child(6)->setActive(true);
    stand.CarGoDeActive();
    EXPECT_FALSE(cargoShown(6));
}

TEST_F(StandTriggerTest, DeliveryWithoutWoodenObjectRunsTheRestOfItsSteps) {
    OnEndStandTrigger& stand = deliveryStand("crate");
    engine.runFrame();
    stand.onTriggerEntered(*truckCollider);
    // Finding no object tagged wooden skips just the hiding of it; the change of groups and the
    // delayed release still follow.
    EXPECT_TRUE(parkingData->activeSelf());
    EXPECT_TRUE(stand.isCallPending("FadeCam"));
}

TEST_F(StandTriggerTest, AStandWithoutControllerStillPausesTheTruck) {
    // Done before the stand exists, so neither its start nor its hooks can find a controller.
    controllerObject->destroyNow();
    OnStandtrigger& stand = pickupStand("wood");
    engine.runFrame();
    stand.onTriggerEntered(*truckCollider);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(shownCargo(), (std::vector<std::size_t>{0}));
    // The release must not depend on the controller, or the truck would stay frozen for good in a
    // scene without one.
    runSeconds(8);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GE(countOf("log", "the GameController is missing"), 2)
        << "entry and pause end say what they skipped";
}

TEST_F(StandTriggerTest, ActivePlayerReleasesTheTruckFoundByTag) {
    OnStandtrigger& stand = pickupStand("wood");
    engine.runFrame();
    body->setKinematic(true);
    // Called with no entry before it, so there is no collider to take the truck from and the stand
    // has to look it up.
    stand.ActivePlayer();
    EXPECT_FALSE(body->isKinematic());
}

}  // namespace
}  // namespace haulroad
