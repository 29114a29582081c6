// Physics world: trigger and collision hooks, kinematic switching, deactivation and destruction,
// poses exchanged with the scene, and the world's shape queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

using test::events;
using test::PhysicsTest;
using test::Probe;

// Both cases cover the same path: 6 units per second over 1/60 s steps is 0.1 per frame, the same
// distance the kinematic case is moved by hand. From x -3, 60 frames lead to x 3. Two unit boxes
// overlap between x -1 and 1, so entry and exit both fall inside the run.
TEST_F(PhysicsTest, BodyCrossingATriggerEntersAndExitsOnceWithHooksOnBothSides) {
    struct Case {
        const char* name;
        bool kinematic;
    };
    for (Case c :
         {Case{"dynamic, moved by its velocity", false}, Case{"kinematic, moved by the logic", true}}) {
        SCOPED_TRACE(c.name);
        Engine e;
        events().clear();
        SceneObject& trigger = e.createObject("trigger");
        auto* volume = trigger.addComponent<Collider>();
        volume->setBox({1, 1, 1});
        volume->setTrigger(true);
        auto* triggerProbe = trigger.addComponent<Probe>();
        SceneObject& truck = e.createObject("truck");
        // The truck stands 2 above the trigger, more than the boxes' heights could bridge. The
        // entry expected below shows that overlaps are decided in the x-z plane, without regard to
        // y.
        truck.setPosition({-3, 2, 0});
        auto* rigid = truck.addComponent<RigidBody>();
        rigid->setKinematic(c.kinematic);
        auto* hull = truck.addComponent<Collider>();
        hull->setBox({1, 1, 1});
        auto* truckProbe = truck.addComponent<Probe>();
        if (!c.kinematic) rigid->setVelocity({6, 0, 0});

        for (int frame = 1; frame <= 60; ++frame) {
            if (c.kinematic) truck.setPosition({-3 + 0.1f * static_cast<float>(frame), 2, 0});
            e.runFrame();
        }
        // The order is part of the check: for each contact the trigger's side is told before the
        // body's.
        EXPECT_THAT(events(), ElementsAre("trigger.entered(truck)", "truck.entered(trigger)",
                                          "trigger.exited(truck)", "truck.exited(trigger)"));
        EXPECT_EQ(triggerProbe->lastOther, hull);
        EXPECT_EQ(truckProbe->lastOther, volume);
        // The tolerance is one and a half frames of travel, 0.15, so the exact step in which the
        // velocity takes effect does not matter.
        EXPECT_NEAR(truck.position().x, 3, 0.15);
        EXPECT_EQ(truck.position().y, 2) << "the height is the logic's";
    }
}

TEST_F(PhysicsTest, SwitchingKinematicInsideATriggerOrAgainstAWallRaisesNothing) {
    SceneObject& truck = body("truck", {0, 0, 0});
    box("stand", {0, 0, 0}, {3, 1, 3}, true);
    // The wall's near face is at 0.9 - 0.5 = 0.4 while the truck reaches 0.5, so they touch from
    // the first step and the collision needs no movement.
    box("wall", {0.9f, 0, 0}, {1, 1, 4}, false);
    engine.runFrames(3);
    EXPECT_THAT(events(), UnorderedElementsAre("stand.entered(truck)", "truck.entered(stand)",
                                               "wall.collided(truck)", "truck.collided(wall)"));
    events().clear();
    // Frames run after each switch so that the world steps in both states; toggling without a step
    // between would hide a contact that is dropped and begun again.
    for (int i = 0; i < 3; ++i) {
        rb(truck).setKinematic(true);
        engine.runFrames(2);
        rb(truck).setKinematic(false);
        engine.runFrames(2);
    }
    // The same through the reflected field, as the scenario runner sets it.
    ASSERT_EQ(typeOf<RigidBody>().setField(rb(truck), "isKinematic", Value(true)), "");
    engine.runFrames(2);
    ASSERT_EQ(typeOf<RigidBody>().setField(rb(truck), "isKinematic", Value(false)), "");
    engine.runFrames(2);
    EXPECT_THAT(events(), IsEmpty());

    // The overlap was kept through the switches: leaving still ends it.
    rb(truck).setKinematic(true);
    // The stand ends at x -1.5 and the truck's right side is now at -4.5, well clear. Being
    // kinematic, the truck goes where the logic puts it.
    truck.setPosition({-5, 0, 0});
    engine.runFrame();
    EXPECT_THAT(events(), ElementsAre("stand.exited(truck)", "truck.exited(stand)"));
    events().clear();

    // Away from the wall the pair is no longer held: driving back into it is a new collision.
    rb(truck).setKinematic(false);
    // Contact with the wall needs the centre at about -0.1, 4.9 units away. At 8 units per second
    // that takes about 37 of the 60 frames, and the stand is entered on the way.
    rb(truck).setVelocity({8, 0, 0});
    engine.runFrames(60);
    EXPECT_THAT(events(), UnorderedElementsAre("stand.entered(truck)", "truck.entered(stand)",
                                               "wall.collided(truck)", "truck.collided(wall)"));
}

// A body lives while a live collider belongs to it. Whichever way its last one goes (disabled,
// switched off, moved away), the body leaves the world at the next step and its object
// is no longer moved, while the bodies that keep theirs go on as before.
TEST_F(PhysicsTest, ABodyThatLosesItsLastColliderLeavesTheWorldAndTheOthersStay) {
    const struct {
        const char* name;
        std::function<void(SceneObject& hull, SceneObject& wall)> lose;
        // Before the loss there are three: the mover with its child's collider, the other truck
        // and the wall. Losing the mover's leaves 2; in the last case the hull's new static body
        // brings it back to 3.
        int bodies;  // after the loss
    } cases[] = {
        {"its collider disabled",
         [](SceneObject& hull, SceneObject&) { hull.component<Collider>()->setEnabled(false); }, 2},
        {"its collider's object switched off", [](SceneObject& hull, SceneObject&) { hull.setActive(false); },
         2},
        // Under an object without a RigidBody the collider makes a static body of its own.
        {"its collider moved under an object without one",
         [](SceneObject& hull, SceneObject& wall) { hull.setParent(&wall, true); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        SceneObject& mover = e.createObject("mover");
        mover.addComponent<RigidBody>()->setVelocity({0, 0, 2});
        // The mover has no collider of its own: the child's is its only shape, so everything the
        // cases do to the hull decides whether the mover keeps a body.
        SceneObject& hull = e.createObject("hull", &mover);
        hull.addComponent<Collider>()->setBox({1, 1, 1});
        SceneObject& other = e.createObject("other");
        other.setPosition({20, 0, 0});
        other.addComponent<RigidBody>()->setVelocity({0, 0, 2});
        other.addComponent<Collider>()->setBox({1, 1, 1});
        SceneObject& wall = e.createObject("wall");
        wall.setPosition({-20, 0, 0});
        wall.addComponent<Collider>()->setBox({1, 1, 1});
        e.runFrames(3);
        ASSERT_EQ(e.physics().bodyCount(), 3);
        // Shows that the mover was really being moved by its body; otherwise standing still after
        // the loss would prove nothing.
        ASSERT_GT(mover.position().z, 0);

        c.lose(hull, wall);
        e.runFrame();
        EXPECT_EQ(e.physics().bodyCount(), c.bodies);
        // Taken after the step that drops the body, since the loss takes effect there. From here
        // on the position must stay exactly the same.
        const Vec3 held = mover.position();
        const float otherZ = other.position().z;
        e.runFrames(10);
        EXPECT_EQ(mover.position(), held) << "no body is left to move it";
        EXPECT_GT(other.position().z, otherZ) << "the other body goes on";
    }
}

TEST_F(PhysicsTest, DeactivatedBodyLeavesWithoutExitAndReactivatedOutsideRaisesNothing) {
    SceneObject& truck = body("truck", {0, 0, 0}, true);
    box("stand", {0, 0, 0}, {2, 1, 2}, true);
    engine.runFrame();
    // One entry for each side; the truck is inside the stand from the start.
    ASSERT_EQ(events().size(), 2u);
    events().clear();

    // Frames run while the truck is inactive, so the world has dropped it before it is moved. Its
    // overlap is then gone without an exit, and there is none left to end when it comes back 10
    // units away.
    truck.setActive(false);
    engine.runFrames(2);
    truck.setPosition({10, 0, 0});
    truck.setActive(true);
    engine.runFrames(2);
    EXPECT_THAT(events(), IsEmpty());

    truck.setPosition({0, 0, 0});
    engine.runFrame();
    EXPECT_THAT(events(), ElementsAre("stand.entered(truck)", "truck.entered(stand)")) << "still simulated";
}

TEST_F(PhysicsTest, DynamicBodyRunningIntoAStaticBoxBeginsOneCollision) {
    SceneObject& truck = body("truck", {-3, 0, 0});
    box("wall", {0, 0, 0}, {1, 1, 4}, false);
    // The boxes meet when the truck's centre reaches x -1, after 2 units or about 15 frames. The
    // remaining frames keep it against the wall, where a held contact must not begin again.
    rb(truck).setVelocity({8, 0, 0});
    engine.runFrames(60);
    EXPECT_THAT(events(), UnorderedElementsAre("wall.collided(truck)", "truck.collided(wall)"));
    // Resting against the wall puts the centre near -0.5 - 0.5 = -1, and 0.1 is allowed for
    // contact softness. Unstopped, the truck would have reached x 5.
    EXPECT_LT(truck.position().x, -0.9f) << "the wall stops it";
}

// A volume or wall the logic moves long after it was placed: the simulation and the overlap tests
// follow it in the next step, whatever body waits there.
TEST_F(PhysicsTest, TriggerOrWallMovedByTheLogicMeetsABodyAtRest) {
    const std::vector<std::string> crossed{"volume.entered(truck)", "truck.entered(volume)",
                                           "volume.exited(truck)", "truck.exited(volume)"};
    struct Case {
        const char* name;
        bool kinematic, trigger;
        // A trigger yields four hooks, entry and exit on both sides. A wall yields two, since the
        // probe has a hook for the beginning of a collision but none for its end.
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{"trigger onto a dynamic body", false, true, crossed},
                          Case{"trigger onto a kinematic body", true, true, crossed},
                          Case{"wall onto a dynamic body",
                               false,
                               false,
                               {"volume.collided(truck)", "truck.collided(volume)"}}}) {
        SCOPED_TRACE(c.name);
        Engine e;
        events().clear();
        SceneObject& volume = e.createObject("volume");
        volume.setPosition({10, 0, 0});
        auto* box = volume.addComponent<Collider>();
        box->setBox({1, 1, 1});
        box->setTrigger(c.trigger);
        volume.addComponent<Probe>();
        SceneObject& truck = e.createObject("truck");
        truck.addComponent<RigidBody>()->setKinematic(c.kinematic);
        truck.addComponent<Collider>()->setBox({1, 1, 1});
        truck.addComponent<Probe>();
        // Several idle frames let the pair settle far apart, so the later move has to wake a
        // simulation in which nothing has been happening.
        e.runFrames(10);
        ASSERT_THAT(events(), IsEmpty());
        // Centres 0.2 apart leave unit boxes overlapping by 0.8, a jump with no frames of approach
        // in between.
        volume.setPosition({0.2f, 0, 0});
        e.runFrames(5);
        volume.setPosition({10, 0, 0});
        e.runFrames(5);
        EXPECT_THAT(events(), UnorderedElementsAreArray(c.expected));
        // The unordered match above would accept an exit before its entry, so triggers are
        // compared in sequence too. For the wall the order of the two sides is left open.
        if (c.trigger) {
            EXPECT_EQ(events(), c.expected) << "entered before exited";
        }
    }
}

TEST_F(PhysicsTest, SolidsWithoutADynamicBodyNeverCollide) {
    // A kinematic body pushed by the logic through a static box and through another kinematic one.
    SceneObject& a = body("a", {-3, 0, 0}, true);
    // Placed where a ends its run: at frame 60 a stands at x 3, exactly on b, after passing
    // through both walls.
    body("b", {3, 0, 0}, true);
    box("wall", {0, 0, 0}, {1, 1, 1}, false);
    box("wall2", {0.5f, 0, 0}, {1, 1, 1}, false);  // two static boxes overlapping each other
    for (int frame = 1; frame <= 60; ++frame) {
        a.setPosition({-3 + 0.1f * static_cast<float>(frame), 0, 0});
        engine.runFrame();
    }
    EXPECT_THAT(events(), IsEmpty());
}

TEST_F(PhysicsTest, DestroyedObjectsReceiveNothing) {
    // The stand covers x -2 to 2, so a and b are both inside in the first step and their entries
    // are pending together when the first hook runs.
    SceneObject& stand = box("stand", {0, 0, 0}, {4, 1, 4}, true);
    body("a", {-1, 0, 0}, true);
    SceneObject& b = body("b", {1, 0, 0}, true);
    // The stand's first hook destroys b at once, before b's own entry is delivered.
    stand.component<Probe>()->onFirst = [&](Collider&) { b.destroyNow(); };
    engine.runFrame();
    // The pair with b is dropped on both sides: the stand is not told about an object that is
    // gone, and b gets nothing.
    EXPECT_THAT(events(), ElementsAre("stand.entered(a)", "a.entered(stand)"));
    events().clear();

    stand.destroy();  // at the end of the frame, while a is still inside
    engine.runFrames(3);
    EXPECT_THAT(events(), IsEmpty());
    // Only a's collider is left, since both the stand and b have been destroyed.
    EXPECT_EQ(engine.physics().colliderCount(), 1);
}

TEST_F(PhysicsTest, HookThatDeactivatesAnObjectDropsItsPendingEvents) {
    SceneObject& stand = box("stand", {0, 0, 0}, {4, 1, 4}, true);
    body("a", {-1, 0, 0}, true);
    SceneObject& b = body("b", {1, 0, 0}, true);
    // Unlike destruction, b still exists here and could receive a hook; being inactive is enough
    // to drop its pending entry and the stand's entry about it.
    stand.component<Probe>()->onFirst = [&](Collider&) { b.setActive(false); };
    engine.runFrame();
    EXPECT_THAT(events(), ElementsAre("stand.entered(a)", "a.entered(stand)"));
    events().clear();

    b.setActive(true);  // back inside: it left without an exit, so it enters anew
    engine.runFrame();
    EXPECT_THAT(events(), ElementsAre("stand.entered(b)", "b.entered(stand)"));
}

TEST_F(PhysicsTest, ObserverHearsAContactEvenWhenTheTriggerSwitchesItselfOff) {
    SceneObject& stand = box("stand", {0, 0, 0}, {4, 1, 4}, true);
    body("truck", {0, 0, 0}, true);
    // The stand goes inactive within its own hook, between the delivery to its side and the
    // delivery to the truck's.
    stand.component<Probe>()->onFirst = [&](Collider&) { stand.setActive(false); };
    std::vector<std::string> seen;
    engine.physics().setContactObserver(
        [&](PhysicsWorld::ContactKind k, const Collider& self, const Collider& other) {
            // Other kinds of contact are filtered out, so the list shows just which sides of an
            // entry were announced.
            if (k == PhysicsWorld::ContactKind::TriggerEntered)
                seen.push_back(self.object().name() + "<" + other.object().name());
        });
    engine.runFrame();
    EXPECT_THAT(seen, ElementsAre("stand<truck")) << "the truck's side is dropped once the stand has gone";
    EXPECT_THAT(events(), ElementsAre("stand.entered(truck)"));
}

TEST_F(PhysicsTest, MakingABodyKinematicStopsItWhereItIs) {
    SceneObject& truck = body("truck", {0, 0, 0});
    rb(truck).setVelocity({3, 0, 0});
    engine.runFrames(2);
    // Confirms that the truck is really under way before the switch, with at most a small loss
    // from the 3 it was given.
    ASSERT_GT(rb(truck).velocity().x, 2.9f);
    rb(truck).setKinematic(true);
    // Checked with no frame in between: the setter clears the velocity at once, in contrast to the
    // reflected field below, which waits for a step.
    EXPECT_EQ(rb(truck).velocity(), Vec3{});
    float x = truck.position().x;
    engine.runFrames(5);
    EXPECT_EQ(truck.position().x, x);
    rb(truck).setKinematic(false);
    engine.runFrames(5);
    EXPECT_EQ(truck.position().x, x) << "released with no velocity left over";

    // Through the reflected field the simulation's velocity is cleared at the next step.
    rb(truck).setVelocity({3, 0, 0});
    engine.runFrame();
    ASSERT_EQ(typeOf<RigidBody>().setField(rb(truck), "isKinematic", Value(true)), "");
    // Read after the field is set but before any step. The exact comparison below therefore also
    // covers the step that notices the change: it must clear the velocity before moving the body.
    x = truck.position().x;
    engine.runFrames(3);
    EXPECT_EQ(truck.position().x, x);
    EXPECT_EQ(rb(truck).velocity(), Vec3{});
}

TEST_F(PhysicsTest, YawTurnsShapesTheSameWayAsTheTransform) {
    // A long thin trigger along its own x, turned 45 degrees about y: its far end lies at +x, -z.
    SceneObject& bar = box("bar", {0, 0, 0}, {4, 1, 0.4f}, true);
    // The far end turns from (2, 0) to about (1.41, -1.41) in x and z. The point (1.2, -1.2) is
    // 1.70 along the bar and inside it; (1.2, 1.2) is 1.70 sideways, far beyond the half width of
    // 0.2. A turn the wrong way would swap the two.
    bar.setEulerAngles({0, 45, 0});
    SceneObject& on = body("on", {1.2f, 0, -1.2f}, true);
    SceneObject& off = body("off", {1.2f, 0, 1.2f}, true);
    // Small circles take the place of the unit boxes, so each body tests little more than a point.
    for (SceneObject* o : {&on, &off}) col(*o).setCircle(0.1f);
    engine.runFrame();
    EXPECT_THAT(events(), ElementsAre("bar.entered(on)", "on.entered(bar)"));
    // The direct query has to agree with the hooks, for the body inside and for the one outside.
    EXPECT_TRUE(engine.physics().overlaps(col(on), col(bar)));
    EXPECT_FALSE(engine.physics().overlaps(col(off), col(bar)));
}

TEST_F(PhysicsTest, SimulatedTurnComesBackAsYawAndKeepsPitch) {
    struct Case {
        bool frozen;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.frozen ? "rotation frozen" : "free to turn");
        Engine e;
        events().clear();
        SceneObject& truck = e.createObject("truck");
        // The truck covers z -0.05 to 0.95 and the wall z -1 to 0, so they share just 0.05. Such
        // an off-centre hit turns a body that is free to turn.
        truck.setPosition({-2, 0, 0.45f});  // strikes the corner of the wall off its centre line
        // A pitch the plane simulation has no notion of: writing the yaw back must leave these 10
        // degrees alone.
        truck.setEulerAngles({10, 0, 0});
        auto* rigid = truck.addComponent<RigidBody>();
        rigid->setFreezeRotation(c.frozen);
        rigid->setVelocity({6, 0, 0});
        truck.addComponent<Collider>()->setBox({1, 1, 1});
        truck.addComponent<Probe>();
        SceneObject& wall = e.createObject("wall");
        wall.setPosition({0, 0, -0.5f});
        wall.addComponent<Collider>()->setBox({1, 1, 1});
        // The gap of 1 unit closes in about 10 frames at 6 units per second, leaving the rest for
        // the turn to build up.
        e.runFrames(40);
        Vec3 angles = truck.eulerAngles();
        EXPECT_NEAR(angles.x, 10, 0.01);
        // Brings the angle into -180 to 180, so that a small turn reported as 350 reads as -10 and
        // the check works for either direction.
        float yaw = std::remainder(angles.y, 360.0f);
        if (c.frozen) {
            EXPECT_NEAR(yaw, 0, 0.01);
        } else {
            EXPECT_GT(std::fabs(yaw), 8.0f);
        }
        // A mark near a corner of the box where the scene says it is now; were the turn read back
        // the wrong way round, the simulated box would have that corner elsewhere.
        rigid->setKinematic(true);
        // Drops the hit on the wall, so that the log then holds just the meeting with the mark.
        events().clear();
        SceneObject& mark = e.createObject("mark");
        // The offset lies 0.05 inside two faces of the half-width 0.5 box, and the circle's radius
        // of 0.02 fits in that margin. It has no probe, so just the truck's side is noted.
        mark.setPosition(truck.position() + truck.rotation().rotate({0.45f, 0, 0.45f}));
        auto* dot = mark.addComponent<Collider>();
        dot->setCircle(0.02f);
        dot->setTrigger(true);
        e.runFrame();
        EXPECT_THAT(events(), ElementsAre("truck.entered(mark)"));
    }
}

TEST_F(PhysicsTest, BoundsHoldTheShapeWhereItsObjectStands) {
    struct Case {
        const char* name;
        bool circle;
        Vec3 at, scale, centre;
        float yaw;
        PlaneBounds expected;  // before Box2D's skin of 0.01 around boxes
    };
    // Expected bounds read minX, minZ, maxX, maxZ. The quarter turn swaps the extents 2 and 4:
    // around (1, 1) that gives x -1 to 3 and z 0 to 2. For the circle, scale 2 doubles both the
    // radius, 0.5 to 1, and the centre offset, 1 to 2, hence x 1 to 3 and z -1 to 1.
    const Case cases[] = {
        {"box 2 x 4", false, {1, 0, 1}, {1, 1, 1}, {}, 0, {0, -1, 2, 3}},
        {"box turned a quarter", false, {1, 0, 1}, {1, 1, 1}, {}, 90, {-1, 0, 3, 2}},
        {"box with its centre off the object", false, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, 0, {0, -2, 2, 2}},
        {"scaled circle off centre", true, {0, 0, 0}, {2, 1, 2}, {1, 0, 0}, 0, {1, -1, 3, 1}},
    };
    for (const Case& c : cases) {
        SceneObject& o = engine.createObject(c.name);
        o.setPosition(c.at);
        o.setLocalScale(c.scale);
        o.setEulerAngles({0, c.yaw, 0});
        auto* collider = o.addComponent<Collider>();
        if (c.circle) {
            collider->setCircle(0.5f);
        } else {
            collider->setBox({2, 1, 4});
        }
        collider->setCentre(c.centre);
        // No frame has run since the collider was set up, so the query itself must take the
        // current pose, scale and shape into account.
        const PlaneBounds b = engine.physics().bounds(*collider);
        // Boxes are allowed the 0.01 skin plus a little slack; circles have none and must match to
        // 0.0001.
        const float skin = c.circle ? 0.0f : 0.011f;
        EXPECT_NEAR(b.minX, c.expected.minX, skin + 1e-4f) << c.name;
        EXPECT_NEAR(b.minZ, c.expected.minZ, skin + 1e-4f) << c.name;
        EXPECT_NEAR(b.maxX, c.expected.maxX, skin + 1e-4f) << c.name;
        EXPECT_NEAR(b.maxZ, c.expected.maxZ, skin + 1e-4f) << c.name;
    }
}

TEST_F(PhysicsTest, UnusableSizesAndMassAreNamedAndReplaced) {
    SceneObject& truck = body("truck", {0, 0, 0});
    // Two different faults in one size, a zero in x and a value that is not a number in z, with a
    // usable y between them.
    col(truck).setSize({0, 1, std::nanf("")});
    rb(truck).setMass(-2);
    box("stand", {0, 0, 0}, {1, 1, 1}, true);
    engine.runFrames(3);
    EXPECT_TRUE(engine.journal().contains("log", "Collider on 'truck'"));
    EXPECT_TRUE(engine.journal().contains("log", "RigidBody on 'truck' has mass -2"));
    // The replaced values still make a working body: the truck enters the stand like any other.
    EXPECT_THAT(events(), ElementsAre("stand.entered(truck)", "truck.entered(stand)"));
    int logs = 0;
    // The comparison adds 1 for each log entry and 0 for other kinds. Three frames with two bad
    // components must give 2, not 6.
    for (auto& entry : engine.journal().entries()) logs += entry.kind == "log";
    EXPECT_EQ(logs, 2) << "named once, not at every step";
}

// A step refits only the colliders that may have changed, so every way of changing a static
// collider must reach it: its values set from code or by name, its object or a parent moved,
// turned or scaled, or its object put under another parent. Each change brings a volume (1 x 1,
// 10 m to the right of its parent at the origin) over a truck at rest 10 m ahead.
TEST_F(PhysicsTest, EveryChangeOfAStaticColliderReachesTheNextStep) {
    struct Case {
        const char* change;
        std::function<void(Engine& e, SceneObject& volume, SceneObject& parent)> apply;
    };
    // The sizes are chosen to reach the truck at (0, -10) in x and z from the volume at (10, 0). A
    // size of 30 covers x -5 to 25 and z -15 to 15. The circle's radius of 15 just exceeds the
    // distance of about 14.1.
    const std::vector<Case> cases{
        {"its size set",
         [](Engine&, SceneObject& v, SceneObject&) {
             col(v).setSize({30, 1, 30});
         }},
        {"its size set by name",
         [](Engine&, SceneObject& v, SceneObject&) {
             // Writes the field through the type's description instead of the setter, so a change
             // noticed only inside setSize would be missed here. An empty result means the field
             // was accepted.
             EXPECT_EQ(col(v).type().setField(col(v), "size", Value(Vec3{30, 1, 30})), "");
         }},
        {"its centre set",
         [](Engine&, SceneObject& v, SceneObject&) {
             // The centre is local to the object, so with the volume at (10, 0) this offset puts
             // the box exactly over the truck.
             col(v).setCentre({-10, 0, -10});
         }},
        {"made a circle", [](Engine&, SceneObject& v, SceneObject&) { col(v).setCircle(15); }},
        {"its object moved",
         [](Engine&, SceneObject& v, SceneObject&) {
             v.setPosition({0, 0, -10});
         }},
        {"its parent moved",
         [](Engine&, SceneObject&, SceneObject& p) {
             // The volume itself is not touched: its world position becomes (0, 0, -10) solely
             // through its parent.
             p.setPosition({-10, 0, -10});
         }},
        {"its parent turned",
         [](Engine&, SceneObject&, SceneObject& p) {
             // A quarter turn about y carries +x to -z, so the volume swings from (10, 0, 0) to
             // (0, 0, -10).
             p.setEulerAngles({0, 90, 0});
         }},
        {"its parent scaled",
         [](Engine&, SceneObject&, SceneObject& p) {
             // Scaling acts on offset and size alike: x becomes 10 * 0.05 = 0.5 with a width of
             // 0.05, and the depth becomes 25, reaching z -12.5. The truck ends at x 0.5, so the
             // thin strip overlaps it by about 0.025.
             p.setLocalScale({0.05f, 1, 25});
         }},
        {"put under another parent",
         [](Engine& e, SceneObject& v, SceneObject&) {
             SceneObject& other = e.createObject("other");
             other.setPosition({-10, 0, -10});
             // With false the local position (10, 0, 0) is kept, so under the new parent the
             // volume lands at (0, 0, -10). Keeping the world position would leave it where it was
             // and nothing would be entered.
             v.setParent(&other, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Engine e;
        events().clear();
        SceneObject& parent = e.createObject("parent");
        SceneObject& volume = e.createObject("volume", &parent);
        volume.setLocalPosition({10, 0, 0});
        auto* box = volume.addComponent<Collider>();
        box->setBox({1, 1, 1});
        box->setTrigger(true);
        volume.addComponent<Probe>();
        SceneObject& truck = e.createObject("truck");
        truck.setPosition({0, 0, -10});
        // Left dynamic but without velocity, and without a probe, so the volume's hook is the one
        // entry to expect.
        truck.addComponent<RigidBody>();
        truck.addComponent<Collider>()->setBox({1, 1, 1});
        e.runFrames(3);
        ASSERT_THAT(events(), IsEmpty());
        c.apply(e, volume, parent);
        // A single frame: the change has to be seen by the very next step, not by a later one.
        e.runFrame();
        EXPECT_THAT(events(), ElementsAre("volume.entered(truck)"));
    }
}

// The work of a step follows what moves, not the size of the level.
TEST_F(PhysicsTest, AStepLooksOnlyAtTheCollidersThatMayHaveChanged) {
    std::vector<SceneObject*> walls;
    for (int i = 0; i < 40; ++i)
        walls.push_back(
            &box("wall" + std::to_string(i), {static_cast<float>(i) * 3, 0, 20}, {1, 1, 1}, i % 2 == 0));
    // The trucks stay far from the row of walls at z 20, so no contact adds to the work being
    // counted.
    SceneObject& truck = body("truck", {0, 0, 0});
    rb(truck).setVelocity({0, 0, 1});
    SceneObject& parked = body("parked", {-10, 0, 0});
    struct Step {
        const char* what;
        std::function<void()> apply;
        std::size_t fitted;
    };
    // The steps run in this order on one engine and build on each other. 40 walls and 2 trucks
    // make 42. A changed wall adds 1 for its own step, and the moving truck counts every time. The
    // parked truck is not counted in the step that sets it moving, but from the next one on.
    const std::vector<Step> steps{
        {"the first step fits every collider", [] {}, 42},
        {"then only the moving truck's", [] {}, 1},
        {"and a wall the logic moved",
         [&] {
             // Wall 5 already stands at x 5 * 3 = 15, so this shifts it in z alone.
             walls[5]->setPosition({15, 0, 25});
         },
         2},
        {"and a wall whose size was set",
         [&] {
             col(*walls[7]).setSize({2, 1, 2});
         },
         2},
        {"and the parked truck, set moving",
         [&] {
             rb(parked).setVelocity({0, 0, 1});
         },
         1},
        {"both trucks moving", [] {}, 2},
        {"a disabled wall is not looked at", [&] { col(*walls[9]).setEnabled(false); }, 2},
        {"a wall enabled again is fitted afresh", [&] { col(*walls[9]).setEnabled(true); }, 3},
        {"a component added: every collider is fitted", [&] { walls[0]->addComponent<Probe>(); }, 42},
        {"and then only the trucks again", [] {}, 2},
    };
    for (const Step& s : steps) {
        // Each change is made between frames, and the count read afterwards belongs to the one
        // step that follows it.
        s.apply();
        engine.runFrame();
        EXPECT_EQ(engine.physics().collidersFitted(), s.fitted) << s.what;
    }
    // The wall that was disabled is back, so the world holds all 42 again, however few a step
    // looked at.
    EXPECT_EQ(engine.physics().colliderCount(), 42);
}

}  // namespace
}  // namespace haulroad
