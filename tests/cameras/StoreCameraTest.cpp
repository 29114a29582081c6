// The showroom viewpoints: Next and Prev wrap, the glide slows towards a viewpoint, and a camera
// close enough snaps onto it.
#include "cameras/StoreCamera.h"

#include <limits>

#include "CameraFixture.h"

namespace haulroad::test {
namespace {

// Checks how a showroom camera picks one of five viewpoints and moves to it. Most tests set the
// index i by hand, put the camera at a known offset from a viewpoint, run frames and compare what
// is left of the distance or angle. The index has to be set before the frame runs, because the
// component takes its target from it during the frame. SetUp gives every test a new camera and a
// full list, which a test may then shorten.
class StoreCameraTest : public CameraTest {
  protected:
    void SetUp() override {
        camera = &engine.createObject("ShowroomCamera");
        store = camera->addComponent<StoreCamera>();
        // Viewpoint k stands at (10k, 2, -8) with yaw 30k, so View1 is at (10, 2, -8) with angles
        // (10, 30, 0). The differing places and yaws tell the viewpoints apart.
        for (int k = 0; k < 5; ++k) {
            SceneObject& view = engine.createObject("View" + std::to_string(k));
            view.setPosition({static_cast<float>(10 * k), 2, -8});
            view.setEulerAngles({10, static_cast<float>(30 * k), 0});
            store->targets.emplace_back(&view);
        }
    }
    SceneObject* camera = nullptr;
    StoreCamera* store = nullptr;
};

TEST_F(StoreCameraTest, NextAndPrevWrapAroundFiveViewpoints) {
    // Next gives 0 from index 4 or above, and Prev gives 4 from index 0 or below; otherwise they
    // step by one. The two integer limits are there because adding to the largest value or
    // subtracting from the smallest would overflow.
    const struct {
        std::int32_t from;
        std::int32_t next, prev;
    } cases[] = {
        {0, 1, 4},
        {3, 4, 2},
        {4, 0, 3},
        {7, 0, 6},
        {-3, -2, 4},
        {std::numeric_limits<std::int32_t>::max(), 0, std::numeric_limits<std::int32_t>::max() - 1},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min() + 1, 4},
    };
    for (const auto& c : cases) {
        store->i = c.from;
        store->Next();
        EXPECT_EQ(store->i, c.next) << "Next from " << c.from;
        store->i = c.from;
        store->Prev();
        EXPECT_EQ(store->i, c.prev) << "Prev from " << c.from;
    }
}

TEST_F(StoreCameraTest, GlidesSlowerAsItNearsAndSnapsOnceClose) {
    store->i = 1;
    SceneObject* view = store->targets[1].get();
    camera->setPosition(view->position() + Vec3{0, 0, 12});
    engine.runFrame();
    EXPECT_EQ(store->target.get(), view);
    // The first step is 12 x 4 / 60 = 0.8 units, which leaves 11.2.
    EXPECT_NEAR(Vec3::distance(camera->position(), view->position()), 12 - 12 * 4 / 60.0f, 1e-3);
    // Starts above any possible step, so the first comparison passes; the step from 11.2 is about
    // 0.75.
    float last = 12;
    for (int k = 0; k < 40; ++k) {
        const float before = Vec3::distance(camera->position(), view->position());
        engine.runFrame();
        const float moved = before - Vec3::distance(camera->position(), view->position());
        EXPECT_LT(moved, last) << "each step is shorter than the one before";
        last = moved;
    }

    // Within 0.01 units and 0.1 degrees: exactly onto the viewpoint, and it stays there.
    camera->setPosition(view->position() + Vec3{0.005f, 0, 0});
    camera->setRotation(view->rotation() * Quat::fromEuler({0, 0.05f, 0}));
    engine.runFrames(3);
    EXPECT_EQ(camera->position(), view->position());
    EXPECT_LE(Quat::angle(camera->rotation(), view->rotation()), 1e-3f);
}

// The snap takes both thresholds: within 0.01 units and 0.1 degrees. Short of it, each frame moves
// dt x distance x 4 nearer and turns by a x dt x 40 degrees (a the whole angle left), so a turn of
// 12 degrees about one axis has 4 left after a frame.
TEST_F(StoreCameraTest, SnapsWithinBothThresholdsAndOtherwiseGlidesAtItsRate) {
    constexpr float dt = 1 / 60.0f;
    struct Case {
        const char* what;
        float away, turned;
        bool snaps;
    };
    const Case cases[] = {
        {"near and turned a hair", 0.009f, 0.09f, true},
        {"a little too far", 0.011f, 0, false},
        {"near but turned too far", 0, 0.11f, false},
        {"half a unit away", 0.5f, 0, false},
        {"turned 12 degrees", 0, 12, false},
    };
    SceneObject* view = store->targets[1].get();
    store->i = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->setPosition(view->position() + Vec3{c.away, 0, 0});
        camera->setEulerAngles(view->eulerAngles() + Vec3{0, c.turned, 0});
        frame();
        const float away = Vec3::distance(camera->position(), view->position());
        // Plain subtraction is enough here: the viewpoint's yaw is 30 and the largest turn makes
        // it 42, far from the wrap at 360.
        const float turnedLeft = camera->eulerAngles().y - view->eulerAngles().y;
        if (c.snaps) {
            EXPECT_EQ(camera->position(), view->position());
            EXPECT_EQ(camera->rotation(), view->rotation());
        } else {
            // From 0.5 units away, a frame covers 0.5 x 4 / 60, about 0.033, and leaves about
            // 0.467.
            EXPECT_NEAR(away, c.away - c.away * 4 * dt, 1e-5);
            EXPECT_NEAR(turnedLeft, c.turned - c.turned * 40 * dt, 1e-3);
        }
    }
}

TEST_F(StoreCameraTest, TurnsEachAngleTheShortWayRound) {
    store->i = 0;
    SceneObject* view = store->targets[0].get();
    view->setEulerAngles({0, 10, 0});
    camera->setPosition(view->position());
    // From 350 to 10 is 20 degrees through 0 but 340 the other way. At the glide's rate one frame
    // turns 20 x 40 / 60, about 13.3, and ends near 3.3.
    camera->setEulerAngles({0, 350, 0});
    engine.runFrame();
    const float y = camera->eulerAngles().y;
    EXPECT_TRUE(y > 350 || y < 10) << "turned through 0, not back through 180: " << y;
}

TEST_F(StoreCameraTest, AMissingViewpointLeavesTheCameraWhereItIs) {
    // Three viewpoints make 0 to 2 the valid indices, so index 4 has nothing to glide to.
    store->targets.resize(3);
    store->i = 4;
    camera->setPosition({1, 2, 3});
    engine.runFrames(2);
    EXPECT_EQ(camera->position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(engine.journal().contains("log", "no viewpoint 4 in targets (3 given)"));
}

}  // namespace
}  // namespace haulroad::test
