// The cargo mission on the truck: a load with its 1.5 s and 4.5 s moments, the end point's reward
// 2.5 s later, the unlock rules of both ways to finish a level, and the outcome flag.
#include <gtest/gtest.h>

#include <limits>

#include "GameplayWorld.h"
#include "core/PrefsKeys.h"
#include "frontend/LevelSelection.h"
#include "missions/CargoHandles.h"
#include "missions/LevelCompleteScript.h"
#include "missions/LevelFailedScript.h"
#include "missions/MissionHandler.h"
#include "platform/engine/AnimationPlayer.h"

namespace haulroad {
namespace {

class MissionHandlerTest : public test::GameplayScene {
  protected:
    // No frame is run here, unlike in LevelOutcomeTest: each test first adds its own objects and
    // then runs one, so that everything starts together. The door begins disabled with a default
    // state, which makes the handler's enabling of it visible as "Closed" starting to play.
    MissionHandlerTest() {
        addSoundManager();
        handler = truck->addComponent<MissionHandler>();
        SceneObject& doorObject = engine.createObject("BackDoor", truck);
        door = doorObject.addComponent<AnimationPlayer>();
        door->defaultState = "Closed";
        door->setEnabled(false);
        handler->BackDoor.reset(door);
    }

    /// A pick-up object tagged `tag` inside a group whose last child is revealed once loaded.
    Collider& pickup(const std::string& tag) {
        // The order of creation is the layout: the pick-up becomes child 0 and the hidden "Loaded"
        // object child 1. The handler reveals the last child, so anything added to the group
        // afterwards would be revealed in its place.
        SceneObject& group = engine.createObject(tag + "Group");
        group.setPosition(awayFromTheTruck());  // the hooks are driven by hand
        SceneObject& o = engine.createObject(tag, &group);
        o.setTag(tag);
        auto* c = o.addComponent<Collider>();
        c->setTrigger(true);
        engine.createObject(tag + "Loaded", &group).setActive(false);
        return *c;
    }

    // Makes a new object on each call. A second call in a test is therefore another end point, and
    // if that one is refused, it is the handler that remembers having taken one.
    Collider& endPoint() {
        SceneObject& o = engine.createObject("EndPoint");
        o.setTag("EndPoint");
        o.setPosition(awayFromTheTruck());
        auto* c = o.addComponent<Collider>();
        c->setTrigger(true);
        return *c;
    }

    // Pick-ups and end points draw on the same counter, giving x = 100, 120, 140 and so on, so no
    // two share a place whatever order a test makes them in.
    Vec3 awayFromTheTruck() { return {100.0f + 20.0f * static_cast<float>(placed_++), 0, 0}; }

    MissionHandler* handler = nullptr;
    AnimationPlayer* door = nullptr;

  private:
    int placed_ = 0;
};

TEST_F(MissionHandlerTest, ADrumLoadShowsItsCargoAfterOneAndAHalfSecondsAndReleasesAfterFourAndAHalf) {
    Collider& drum = pickup("Drum");
    SceneObject& revealed = *drum.object().parent()->child(1);
    engine.runFrame();

    handler->onTriggerEntered(drum);
    EXPECT_TRUE(body->isKinematic()) << "frozen at once";
    EXPECT_TRUE(door->enabled());
    EXPECT_EQ(door->currentState(), "Closed") << "enabling plays the default state";
    EXPECT_TRUE(logged("Load"));

    // Times are counted at 60 frames a second from the entry: 89 + 1 = 90 frames make 1.5 s, and
    // the 179 + 1 = 180 further down add 3 s, reaching 4.5 s.
    engine.runFrames(89);
    EXPECT_TRUE(shownCargo().empty());
    EXPECT_TRUE(drum.object().activeSelf());
    engine.runFrame();  // 1.5 s
    // The list holds the indices of the cargo models now visible on the truck. The handler's table
    // is not the stands' one: there "drum" is at 3.
    EXPECT_EQ(shownCargo(), (std::vector<std::size_t>{2})) << "the pick-up table has Drum at 2";
    EXPECT_FALSE(drum.object().activeSelf());
    EXPECT_TRUE(revealed.activeSelf());
    EXPECT_TRUE(truckLoadPanel->activeSelf());
    EXPECT_TRUE(truckLoadPanel->child(0)->activeSelf()) << "the loading indicator";
    EXPECT_FALSE(truckLoadPanel->child(1)->activeSelf());
    EXPECT_TRUE(body->isKinematic());

    engine.runFrames(179);
    EXPECT_TRUE(body->isKinematic());
    engine.runFrame();  // 4.5 s
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(truckLoadPanel->activeSelf());
    EXPECT_EQ(door->currentState(), "BackDoorW");

    // A level loads once.
    handler->onTriggerEntered(pickup("Wood"));
    // An accepted load freezes the truck in the hook itself, so a body still free right after the
    // call shows that the second pick-up was refused.
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(countOf("log", "Load"), 1);

    // Delivered at the end point: the cargo leaves the truck when the reward comes.
    handler->onTriggerEntered(endPoint());
    // The end point's delay is 2.5 s, or 150 frames; the cargo must still be on the truck at 149.
    engine.runFrames(149);
    EXPECT_EQ(shownCargo(), (std::vector<std::size_t>{2}));
    engine.runFrame();
    EXPECT_TRUE(shownCargo().empty());
}

TEST_F(MissionHandlerTest, APickupThatIsTheLastChildOfItsGroupIsHiddenAndShownAgain) {
    SceneObject& group = engine.createObject("Group");
    group.setPosition(awayFromTheTruck());
    // As the only child, the wheel is both the pick-up to hide and the last child to reveal. It
    // ends up visible only if the handler hides first and reveals second; the other order would
    // leave it hidden.
    SceneObject& wheel = engine.createObject("Wheel", &group);
    wheel.setTag("Wheel");
    auto* c = wheel.addComponent<Collider>();
    c->setTrigger(true);
    engine.runFrame();
    handler->onTriggerEntered(*c);
    runSeconds(1.5);
    EXPECT_TRUE(wheel.activeSelf());
    EXPECT_EQ(shownCargo(), (std::vector<std::size_t>{3}));
}

TEST_F(MissionHandlerTest, TheEndPointPaysThreeHundredCoinsTwoAndAHalfSecondsLater) {
    // Starting from 50 tells adding from overwriting: the reward of 300 must give 350.
    PrefsKeys::Game_Coins.write(prefs(), 50);
    engine.runFrame();

    handler->onTriggerEntered(endPoint());
    EXPECT_FALSE(LevelFailedScript::flag) << "the outcome is decided at once";
    EXPECT_TRUE(body->isKinematic());
    // At the end point the door plays "BackDoor", whereas the end of a load plays "BackDoorW".
    EXPECT_EQ(door->currentState(), "BackDoor");
    EXPECT_EQ(countOf("sound", "oneshot clapping"), 1);

    engine.runFrames(149);
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 50);
    EXPECT_FALSE(shown(controller->CompletePannel));
    engine.runFrame();  // 2.5 s
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 350);
    EXPECT_TRUE(shown(controller->CompletePannel));

    // A further end point after the reward: paid again, the coins would stand at 650.
    handler->onTriggerEntered(endPoint());
    runSeconds(3);
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 350) << "the end point is taken once";
}

TEST_F(MissionHandlerTest, TheEndPointWaitsWhileTheOutcomeIsDecided) {
    engine.runFrame();
    // Lowered after the frame, so that nothing starting in that frame can raise it again.
    LevelFailedScript::flag = false;  // a failure is pending
    handler->onTriggerEntered(endPoint());
    runSeconds(3);
    // Three seconds are past the 2.5 s reward delay, so the entry was refused outright and not
    // merely put off. The truck was not frozen either.
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 0);
    EXPECT_FALSE(body->isKinematic());

    LevelFailedScript::flag = true;  // a watcher started again
    // The refusal above must not have marked the end point as taken, or this entry would pay
    // nothing.
    handler->onTriggerEntered(endPoint());
    runSeconds(2.5);
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), 300) << "the end point stayed armed";
}

TEST_F(MissionHandlerTest, CoinsSaturateAtTheTopOfTheRange) {
    // Leaves room for 100 coins while the reward is 300. A plain addition would pass the top of
    // the 32-bit range by 200, which is undefined for signed integers, so the sum has to be
    // clamped to the maximum.
    PrefsKeys::Game_Coins.write(prefs(), std::numeric_limits<std::int32_t>::max() - 100);
    engine.runFrame();
    handler->onTriggerEntered(endPoint());
    runSeconds(2.5);
    EXPECT_EQ(PrefsKeys::Game_Coins.read(prefs()), std::numeric_limits<std::int32_t>::max());
}

// Both ways of winning a level open the next one, each with its own last level.
TEST_F(MissionHandlerTest, UnlockRulesOfTheEndPointAndTheFinish) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    enum class Way { EndPoint, Finish };
    struct Case {
        const char* what;
        Way way;
        // mode is 0 for summer, 1 for winter and 2 for free play; level is the one being played,
        // open the stored count before the win and expected the count after it.
        std::int32_t mode, level, open, expected;
    };
    // A win raises the count when the level played is the newest open one: 4 of 4 gives 5, while
    // replaying 2 with 5 open leaves 5. The last level depends on the way of winning: the end
    // point stops at 10 in both modes, but the finish goes on from 10 to 11 in summer and stops at
    // 15 in winter.
    const Case cases[] = {
        {"end point, summer level 4 of 4", Way::EndPoint, 0, 4, 4, 5},
        {"end point, summer replay of level 2", Way::EndPoint, 0, 2, 5, 5},
        {"end point, summer level 10 is the last", Way::EndPoint, 0, 10, 10, 10},
        {"end point, winter level 9 of 9", Way::EndPoint, 1, 9, 9, 10},
        {"end point, winter level 10 is the last", Way::EndPoint, 1, 10, 10, 10},
        {"end point, free mode opens nothing", Way::EndPoint, 2, 3, 3, 3},
        {"finish, summer level 10 of 10", Way::Finish, 0, 10, 10, 11},
        {"finish, summer replay of level 2", Way::Finish, 0, 2, 7, 7},
        {"finish, winter level 15 is the last", Way::Finish, 1, 15, 15, 15},
        {"finish, winter level 14 of 14", Way::Finish, 1, 14, 14, 15},
        {"finish, free mode opens nothing", Way::Finish, 2, 3, 3, 3},
        {"finish, a stored count at the top stays there", Way::Finish, 0, kMax, kMax, kMax},
    };
    engine.runFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSelection::DecisionValue = c.mode;
        // Both modes are given the same numbers, so only the mode can decide which of the two
        // counts moves.
        for (auto key : {PrefsKeys::LevelNoSummer, PrefsKeys::LevelNoWinter}) key.write(prefs(), c.level);
        for (auto key : {PrefsKeys::UnlockLevelsSummer, PrefsKeys::UnlockLevelsWinter})
            key.write(prefs(), c.open);
        if (c.way == Way::EndPoint) {
            // A handler takes one end point, so each case needs a new one. No frame runs for it:
            // its hook has to work without one.
            auto& fresh = *engine.createObject("Truck2").addComponent<MissionHandler>();
            fresh.object().setTag("Player");
            // The win of the case before lowered the flag, and with it down the end point would be
            // refused. The finish branch needs no such line because the finish does not look at
            // the flag.
            LevelFailedScript::flag = true;
            fresh.onTriggerEntered(endPoint());
        } else {
            // A fresh finish for each case: the finish acts once.
            SceneObject& o = engine.createObject("Finish");
            o.setTag("Finish");
            o.addComponent<LevelCompleteScript>()->onTriggerEntered(*truckCollider);
        }
        const auto& mine = c.mode == 1 ? PrefsKeys::UnlockLevelsWinter : PrefsKeys::UnlockLevelsSummer;
        const auto& other = c.mode == 1 ? PrefsKeys::UnlockLevelsSummer : PrefsKeys::UnlockLevelsWinter;
        // Read straight after the hook with no frame in between: the next level is opened at once,
        // while the coins and the panel wait for the reward.
        EXPECT_EQ(mine.read(prefs()), c.expected);
        // In free mode "mine" is the summer count and this the winter one, so the two checks
        // together show that neither moved.
        EXPECT_EQ(other.read(prefs()), c.open) << "the other mode's count is untouched";
    }
}

TEST_F(MissionHandlerTest, CargoHandlesLeaveTheirGroupKeepingTheirWorldPose) {
    SceneObject& group = engine.createObject("CargoGroup");
    group.setPosition({10, 0, 5});  // cargo without colliders: the truck's position does not matter
    // Must come before the cargo is added: in an active group the handles would be enabled, and
    // leave, before the test could see them inside.
    group.setActive(false);
    SceneObject& box = engine.createObject("Box", &group);
    box.setLocalPosition({1, 0, 2});
    box.addComponent<CargoHandles>();
    SceneObject& barrel = engine.createObject("Barrel", &group);
    barrel.addComponent<CargoHandles>();
    engine.runFrame();
    ASSERT_EQ(box.parent(), &group) << "cargo in an inactive group stays where it was authored";

    // Each piece detaches itself while the group is still going through its children. When the box
    // leaves, the barrel moves from index 1 to 0, so a walk by index over the live list would step
    // past it.
    group.setActive(true);  // both siblings are enabled in one walk of the group
    EXPECT_EQ(box.parent(), nullptr) << "it leaves as soon as it is enabled";
    EXPECT_EQ(barrel.parent(), nullptr) << "leaving the group did not make it skip a sibling";
    // The world position is the group's plus the local one: 10 + 1 = 11 in x, 5 + 2 = 7 in z.
    // Detaching without converting would have left 1 and 2.
    EXPECT_FLOAT_EQ(box.position().x, 11);
    EXPECT_FLOAT_EQ(box.position().z, 7);
    group.setActive(false);
    EXPECT_TRUE(box.activeInHierarchy()) << "no longer hides with its former group";
}

}  // namespace
}  // namespace haulroad
