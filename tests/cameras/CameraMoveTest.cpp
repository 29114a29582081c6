// The orbit camera: still without canDrag, the start delay, elevation limits, wheel and pinch zoom,
// and what one and two fingers do.
#include "cameras/CameraMove.h"

#include "CameraFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/RigidBody.h"

namespace haulroad::test {
namespace {

class CameraMoveTest : public CameraTest {
  protected:
    void SetUp() override {
        truck = &engine.createObject("Truck");
        truck->setTag("Player");
        truck->setPosition({10, 0, 5});
        camera = &engine.createObject("Camera-4-Orbit");
        camera->setPosition({0, 5, 0});
        camera->setEulerAngles({20, 30, 0});
        camera->addComponent<Camera>();
        orbit = camera->addComponent<CameraMove>();
    }
    /// Past the start delay, with the truck as target.
    void settle() {
        engine.runFrames(20);  // the start, then 0.3 s (a float a hair above 18 frames)
        ASSERT_EQ(orbit->target.get(), truck);
    }
    float x() const { return field<float>(*orbit, "x"); }
    float y() const { return field<float>(*orbit, "y"); }
    /// Where the camera stands with the current angles and radius, placed at once (cameraSpeed 5),
    /// looking at the point yOffset above the truck.
    Vec3 orbitPoint() const {
        return Quat::fromEuler({y(), x(), 0}).rotate({0, 0, -orbit->distance}) + truck->position() +
               Vec3{0, orbit->yOffset, 0};
    }

    SceneObject* truck = nullptr;
    SceneObject* camera = nullptr;
    CameraMove* orbit = nullptr;
};

TEST(CameraMoveClampAngle, WrapsOnceThenClamps) {
    const struct {
        float angle, min, max, expected;
    } cases[] = {
        {370, 10, 80, 10}, {-365, 10, 80, 10}, {45, 10, 80, 45},      {5, 10, 80, 10},
        {100, 10, 80, 80}, {-720, 10, 80, 10}, {725, -400, 400, 365}, {-361, -400, 400, -1},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CameraMove::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST_F(CameraMoveTest, StaysStillWhileCanDragIsFalse) {
    settle();
    for (int i = 0; i < 30; ++i) frame({moving(0, {100, 100}, {5, 5})}, {{Input::kScrollWheel, 1}});
    expectNear(camera->position(), {0, 5, 0});
    EXPECT_FLOAT_EQ(orbit->distance, 1.5f);

    orbit->canDrag = true;
    frame();
    expectNear(camera->position(), orbitPoint());
}

TEST_F(CameraMoveTest, StartDelayThenTheTruckAndTheJumpToMinus15Degrees) {
    orbit->canDrag = true;
    if (auto* body = camera->addComponent<RigidBody>()) body->setFreezeRotation(false);
    engine.runFrame();
    EXPECT_NEAR(x(), 30, 1e-3);
    EXPECT_NEAR(y(), 20, 1e-3);
    EXPECT_TRUE(camera->component<RigidBody>()->freezeRotation());
    engine.runFrames(16);  // 0.283 s: still waiting
    EXPECT_EQ(orbit->target.get(), nullptr);
    expectNear(camera->position(), {0, 5, 0});
    engine.runFrames(3);
    EXPECT_EQ(orbit->target.get(), truck);
    EXPECT_FLOAT_EQ(x(), -15);
    frame();
    expectNear(camera->position(), orbitPoint());
}

TEST_F(CameraMoveTest, TheGarageKeepsItsAuthoredTarget) {
    SceneObject& models = engine.createObject("VehicleModels");
    orbit->isGarage = true;
    orbit->target.reset(&models);
    engine.runFrames(30);
    EXPECT_EQ(orbit->target.get(), &models);
    EXPECT_FLOAT_EQ(x(), -15);
}

TEST_F(CameraMoveTest, ElevationStopsAtItsLimits) {
    settle();
    orbit->canDrag = true;
    frame({moving(0, {0, 0}, {0, -100})});  // dragging down raises the camera
    EXPECT_FLOAT_EQ(y(), 80);
    frame({moving(0, {0, 0}, {0, 100})});
    EXPECT_FLOAT_EQ(y(), 10);
    frame({moving(0, {0, 0}, {2, 0})});
    EXPECT_FLOAT_EQ(x(), -15 + 2 * 175 * 0.02f) << "the azimuth follows and is never limited";
    expectNear(camera->position(), orbitPoint());
}

// The rotation follows every change of the angles, one at a time or both, and stays when they do.
// Only a single finger that moves turns the camera: one pressed, held still, lifted or taken away
// turns nothing, whatever movement it reports. The point looked at is yOffset above the truck.
TEST_F(CameraMoveTest, TheCameraTurnsToItsAnglesWheneverTheyChange) {
    settle();
    orbit->canDrag = true;
    const struct {
        const char* name;
        TouchPhase phase;
        Vec2 drag;
        float yOffset;
    } drags[] = {
        {"elevation only", TouchPhase::Moved, {0, -10}, 0},
        {"azimuth only", TouchPhase::Moved, {3, 0}, 0},
        {"still", TouchPhase::Moved, {0, 0}, 0},
        {"both", TouchPhase::Moved, {-4, 6}, 0},
        {"back again", TouchPhase::Moved, {4, -6}, 0},
        {"azimuth again", TouchPhase::Moved, {-1, 0}, 0},
        {"a finger put down", TouchPhase::Began, {5, -5}, 0},
        {"a finger held still", TouchPhase::Stationary, {5, -5}, 0},
        {"a finger lifted", TouchPhase::Ended, {5, -5}, 0},
        {"a finger taken away", TouchPhase::Cancelled, {5, -5}, 0},
        {"looked at from above the truck", TouchPhase::Moved, {1, 0}, 2.5f},
        {"and from below it", TouchPhase::Moved, {0, 0}, -1},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        orbit->yOffset = d.yOffset;
        const float x0 = x(), y0 = y();
        frame({{0, d.phase, {0, 0}, d.drag}});
        const bool turns = d.phase == TouchPhase::Moved;
        EXPECT_FLOAT_EQ(x(), turns ? x0 + d.drag.x * 175 * 0.02f : x0);
        EXPECT_FLOAT_EQ(y(), turns ? CameraMove::ClampAngle(y0 - d.drag.y * 75 * 0.02f, 10, 80) : y0);
        EXPECT_EQ(camera->rotation(), Quat::fromEuler({y(), x(), 0}).normalized());
        expectNear(camera->position(), orbitPoint());
    }
}

TEST_F(CameraMoveTest, WheelZoomStaysWithinTheLimits) {
    settle();
    orbit->canDrag = true;
    const struct {
        float start, wheel, min, max, expected;
    } cases[] = {
        {1.0f, 0.2f, 0.5f, 1.5f, 1.2f},    {1.0f, 5, 0.5f, 1.5f, 1.5f},    {1.0f, -5, 0.5f, 1.5f, 0.5f},
        {1.0f, -0.25f, 0.5f, 1.5f, 0.75f}, {1.5f, 0.5f, 1.5f, 1.5f, 1.5f}, {1.5f, -0.5f, 1.5f, 1.5f, 1.5f},
    };
    for (const auto& c : cases) {
        orbit->distance = c.start;
        orbit->minDistance = c.min;
        orbit->maxDistance = c.max;
        frame({}, {{Input::kScrollWheel, c.wheel}});
        EXPECT_FLOAT_EQ(orbit->distance, c.expected) << c.start << " wheel " << c.wheel;
    }
}

TEST_F(CameraMoveTest, PinchSpreadsAwayAndClosesIn) {
    settle();
    orbit->canDrag = true;
    orbit->pinchSpeed = 1;
    orbit->distance = 1.0f;
    // Fingers 100 px apart moving apart by 10 px: the first pinch compares with 0, so it spreads.
    frame({moving(0, {0, 0}, {-5, 0}), moving(1, {100, 0}, {5, 0})});
    EXPECT_FLOAT_EQ(orbit->distance, 2.0f) << "unclamped until the next frame's wheel step";
    EXPECT_FLOAT_EQ(field<float>(*orbit, "lastDist"), 100);
    // Closer together than last time: closing, after the clamp to 1.5.
    frame({moving(0, {0, 0}, {5, 0}), moving(1, {50, 0}, {-5, 0})});
    EXPECT_FLOAT_EQ(orbit->distance, 0.5f);
    // Equal distances count as closing.
    frame({moving(0, {0, 0}, {0, 3}), still(1, {50, 0})});
    EXPECT_FLOAT_EQ(orbit->distance, 0.2f);
}

TEST_F(CameraMoveTest, TwoStillFingersDoNothingAndTwoMovingOnesAlsoTurn) {
    settle();
    orbit->canDrag = true;
    orbit->pinchSpeed = 1;
    frame();
    const Vec3 before = camera->position();
    const float x0 = x(), y0 = y(), d0 = orbit->distance;
    for (int i = 0; i < 10; ++i) frame({still(0, {0, 0}), still(1, {80, 0})});
    expectNear(camera->position(), before);
    EXPECT_EQ(x(), x0);
    EXPECT_EQ(y(), y0);
    EXPECT_EQ(orbit->distance, d0);

    frame({moving(0, {0, 0}, {1, 0}), moving(1, {80, 0}, {1, 0})},
          {{Input::kMouseX, 1}, {Input::kMouseY, -1}});
    EXPECT_FLOAT_EQ(x(), x0 + 175 * 0.02f);
    EXPECT_FLOAT_EQ(y(), y0 + 75 * 0.02f);
    EXPECT_FLOAT_EQ(orbit->distance, d0 - 0) << "the two movements are equal: the pinch adds nothing";

    // Three fingers pinch but do not turn.
    const float x1 = x();
    frame({moving(0, {0, 0}, {1, 0}), moving(1, {80, 0}, {1, 0}), still(2, {9, 9})}, {{Input::kMouseX, 1}});
    EXPECT_EQ(x(), x1);
}

TEST_F(CameraMoveTest, NoTruckNoCameraOrNoCanDragMeansNoMove) {
    truck->setTag("Untagged");
    orbit->canDrag = true;
    engine.runFrames(30);
    EXPECT_EQ(orbit->target.get(), nullptr);
    EXPECT_TRUE(engine.journal().contains("log", "no object tagged \"Player\""));
    expectNear(camera->position(), {0, 5, 0});

    SceneObject& bare = engine.createObject("bare");
    auto* lensless = bare.addComponent<CameraMove>();
    lensless->canDrag = true;
    lensless->isGarage = true;
    lensless->target.reset(truck);
    engine.runFrames(30);
    expectNear(bare.position(), {0, 0, 0});
}

}  // namespace
}  // namespace haulroad::test
