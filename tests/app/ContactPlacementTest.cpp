// The runner's contact placement: each move raises the hook that the contact step waits for.
#include "app/ContactPlacement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/PhysicsScene.h"

namespace haulroad::app {
namespace {
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

using test::events;
using ContactPlacementTest = test::PhysicsTest;

// The three moves share one truck and run in order, since leaving the stand needs the earlier move
// that put the truck inside. Events are read after a frame has run, and the list is cleared
// between moves so that each exact match sees one move's events.
TEST_F(ContactPlacementTest, PlacementHelpersRaiseTheEventsTheRunnerWaitsFor) {
    SceneObject& truck = body("truck", {-10, 0, 0});
    SceneObject& stand = box("stand", {5, 0, 5}, {2, 1, 2}, true);
    SceneObject& wall = box("wall", {-5, 0, 8}, {1, 1, 3}, false);
    engine.runFrame();
    ASSERT_THAT(events(), IsEmpty());

    EXPECT_TRUE(ContactPlacement::placeInside(engine, truck, col(stand)));
    engine.runFrame();
    EXPECT_THAT(events(), ElementsAre("stand.entered(truck)", "truck.entered(stand)"));
    events().clear();

    EXPECT_TRUE(ContactPlacement::placeOutside(engine, truck, col(stand)));
    engine.runFrame();
    EXPECT_THAT(events(), ElementsAre("stand.exited(truck)", "truck.exited(stand)"));
    events().clear();

    EXPECT_TRUE(ContactPlacement::placeAgainst(engine, truck, col(wall)));
    engine.runFrame();
    // Unlike the volume's events above, the two sides of a collision may be reported in either
    // order.
    EXPECT_THAT(events(), UnorderedElementsAre("wall.collided(truck)", "truck.collided(wall)"));
}

TEST_F(ContactPlacementTest, LeavingAVolumeBesideAWallGoesOutOnAFreeSide) {
    SceneObject& truck = body("truck", {0, 0, 0});
    SceneObject& stand = box("stand", {0, 0, 0}, {4, 1, 4}, true);
    // Sizes are full extents: the stand spans x -2 to 2 and the wall 2 to 3, so the two faces
    // meet.
    box("wall", {2.5f, 0, 0}, {1, 1, 10}, false);  // right against the volume's +x side
    engine.runFrame();
    // The truck starts inside the stand, so its entry events are dropped here.
    events().clear();
    EXPECT_TRUE(ContactPlacement::placeOutside(engine, truck, col(stand)));
    EXPECT_LT(truck.position().x, 0) << "not pushed into the wall on +x";
    engine.runFrame();
    // The exact match also fails if the truck collided with the wall on its way out.
    EXPECT_THAT(events(), ElementsAre("stand.exited(truck)", "truck.exited(stand)"));
}

}  // namespace
}  // namespace haulroad::app
