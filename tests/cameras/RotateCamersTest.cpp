// The showroom turn: settling speeds while idle and while dragging, a still finger keeping the
// speed, and the field of view drifting between 50 and 60 degrees.
#include "cameras/RotateCamers.h"

#include "CameraFixture.h"
#include "platform/engine/Camera.h"

namespace haulroad::test {
namespace {

class RotateCamersTest : public CameraTest {
  protected:
    void SetUp() override {
        models = &engine.createObject("VehicleModels");
        models->setPosition({2, 0, 3});
        camera = &engine.createObject("ShowroomCamera");
        camera->setTag(Camera::kMainCameraTag);
        camera->setPosition({2, 1.5f, -3});
        lens = camera->addComponent<Camera>();
        turner = camera->addComponent<RotateCamers>();
        turner->VehicleModels.reset(models);
    }
    float speed() const { return field<float>(*turner, "x"); }
    void drag(float dx, int frames) {
        for (int k = 0; k < frames; ++k) frame({moving(0, {300, 300}, {dx, 0})});
    }

    SceneObject* models = nullptr;
    SceneObject* camera = nullptr;
    Camera* lens = nullptr;
    RotateCamers* turner = nullptr;
};

TEST_F(RotateCamersTest, IdleTurnSettlesAtATenthOfADegreeAndFullDragAtTen) {
    engine.runFrames(600);
    EXPECT_NEAR(speed(), 0.1f, 1e-4);
    drag(50, 600);  // clamped to 2 px
    EXPECT_NEAR(speed(), 10, 1e-3);
    drag(-2, 600);
    EXPECT_NEAR(speed(), -10, 1e-3);
    // The turn is about the vertical through the models: the camera keeps its radius and height.
    const Vec3 offset = camera->position() - models->position();
    EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), 6, 1e-3);
    EXPECT_NEAR(camera->position().y, 1.5f, 1e-4);
}

TEST_F(RotateCamersTest, AStillOrLiftedFingerKeepsTheLastSpeed) {
    drag(2, 30);
    const float held = speed();
    const float fov = lens->fieldOfView;
    const Vec3 before = camera->position() - models->position();
    frame({still(0, {300, 300})});
    frame({{0, TouchPhase::Ended, {300, 300}, {}}});
    EXPECT_EQ(speed(), held);
    EXPECT_EQ(lens->fieldOfView, fov);
    const Vec3 after = camera->position() - models->position();
    const float turned = std::atan2(before.x, before.z) - std::atan2(after.x, after.z);
    EXPECT_NEAR(std::fabs(std::remainder(turned * 180 / 3.14159265f, 360.0f)), 2 * held, 1e-2)
        << "still turning at the held speed";
}

TEST_F(RotateCamersTest, FieldOfViewDriftsTo50WhileDraggingAndBackTo60) {
    drag(1, 1);
    EXPECT_NEAR(lens->fieldOfView, 60 - 10 / 60.0f, 1e-4);
    drag(1, 600);
    EXPECT_NEAR(lens->fieldOfView, 50, 1e-3);
    engine.runFrames(600);
    EXPECT_NEAR(lens->fieldOfView, 60, 1e-3);
    // Two fingers count as no drag.
    drag(1, 600);
    for (int k = 0; k < 600; ++k) frame({moving(0, {0, 0}, {2, 0}), moving(1, {9, 9}, {2, 0})});
    EXPECT_NEAR(lens->fieldOfView, 60, 1e-3);
    // A wide lens is first brought back within [50, 60] before it drifts.
    lens->fieldOfView = 90;
    drag(1, 1);
    EXPECT_NEAR(lens->fieldOfView, 60 - 10 / 60.0f, 1e-4);
}

// Each frame eases at its own rate: the turn goes dt x 3 of the way to its goal (the idle 0.1, or
// the clamped drag x 5), the field of view dt of the way (to 50 while one finger drags, else 60).
TEST_F(RotateCamersTest, EachFrameEasesAtItsRate) {
    constexpr float dt = 1 / 60.0f;
    struct Case {
        const char* what;
        float speed, fov;
        std::vector<Touch> touches;
        float speedAfter, fovAfter;
    };
    const Case cases[] = {
        {"idle from rest", 0, 60, {}, 0.1f * dt * 3, 60},
        {"idle after a fast turn", 10, 50, {}, 10 + (0.1f - 10) * dt * 3, 50 + 10 * dt},
        {"a full drag from rest", 0, 60, {moving(0, {300, 300}, {2, 0})}, 10 * dt * 3, 60 - 10 * dt},
        {"a drag past the clamp", 1, 55, {moving(0, {300, 300}, {9, 0})}, 1 + 9 * dt * 3, 55 - 5 * dt},
        {"half a drag to the left", 0, 52, {moving(0, {300, 300}, {-1, 0})}, -5 * dt * 3, 52 - 2 * dt},
        {"two fingers",
         4,
         50,
         {moving(0, {0, 0}, {2, 0}), moving(1, {9, 9}, {2, 0})},
         4 + (0.1f - 4) * dt * 3,
         50 + 10 * dt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        turner->type().setField(*turner, "x", Value(c.speed));
        lens->fieldOfView = c.fov;
        frame(c.touches);
        EXPECT_NEAR(speed(), c.speedAfter, 1e-5);
        EXPECT_NEAR(lens->fieldOfView, c.fovAfter, 1e-4);
    }
}

TEST_F(RotateCamersTest, WithoutModelsTheCameraDoesNotTurn) {
    turner->VehicleModels.reset();
    engine.runFrames(5);
    EXPECT_EQ(camera->position(), (Vec3{2, 1.5f, -3}));
    EXPECT_TRUE(engine.journal().contains("log", "VehicleModels is missing"));
}

}  // namespace
}  // namespace haulroad::test
