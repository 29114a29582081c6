// What the renderer would draw of a scene: shapes, sizes, colours and the view.
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "present/GlSceneRenderer.h"
#include "present/SceneDrawList.h"

namespace haulroad::present {
namespace {

// The world extent of the model's unit primitive along each axis.
Vec3 extent(const Mat4& m) {
    auto len = [&](int c) { return Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.length(); };
    return {len(0), len(1), len(2)};
}
Vec3 centre(const Mat4& m) {
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

class DrawListScene : public ::testing::Test {
  protected:
    void SetUp() override { registerEngineTypes(); }
    Engine engine;
    SceneDrawList list;
};

TEST_F(DrawListScene, ARendererTakesItsColliderSizeUnlessItGivesOne) {
    SceneObject& wall = engine.createObject("Wall");
    wall.setPosition({2, 0, 5});
    wall.addComponent<Collider>()->setBox({3, 1, 10});
    Renderer* r = wall.addComponent<Renderer>();
    r->color = {0.1f, 0.2f, 0.3f};
    SceneObject& post = engine.createObject("Post");
    Renderer* p = post.addComponent<Renderer>();
    p->shape = Renderer::Shape::Cylinder;
    p->size = {0.5f, 4, 0.5f};
    post.setLocalScale({2, 1, 2});

    list.collect(engine);
    ASSERT_EQ(list.items().size(), 2u);
    const DrawItem& w = list.items()[0];
    EXPECT_EQ(w.shape, Renderer::Shape::Box);
    EXPECT_EQ(w.color, (Vec3{0.1f, 0.2f, 0.3f}));
    EXPECT_NEAR(extent(w.model).x, 3, 1e-5);
    EXPECT_NEAR(extent(w.model).z, 10, 1e-5);
    EXPECT_NEAR(centre(w.model).y, 0.5f, 1e-5);  // it stands on its position
    EXPECT_NEAR(centre(w.model).x, 2, 1e-5);
    const DrawItem& q = list.items()[1];
    EXPECT_EQ(q.shape, Renderer::Shape::Cylinder);
    EXPECT_NEAR(extent(q.model).x, 1, 1e-5);  // the object's scale applies to the given size
    EXPECT_NEAR(extent(q.model).y, 4, 1e-5);
}

TEST_F(DrawListScene, CollidersWithoutARendererStillShowAndInactiveBranchesDoNot) {
    SceneObject& pond = engine.createObject("Water");
    Collider* c = pond.addComponent<Collider>();
    c->setBox({3, 1, 10});
    c->isTrigger = true;
    SceneObject& level = engine.createObject("Level2");
    engine.createObject("Terrain", &level).addComponent<Collider>();
    level.setActive(false);
    SceneObject& off = engine.createObject("Off");
    off.addComponent<Collider>()->setEnabled(false);

    list.collect(engine);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].color, SceneDrawList::colliderColor(pond, true));
    EXPECT_LT(list.items()[0].alpha, 1);
    EXPECT_LT(extent(list.items()[0].model).y, 0.5f);  // a volume lies flat on the ground
}

TEST_F(DrawListScene, AnOutOfRangeShapeDrawsAsABox) {
    Renderer* r = engine.createObject("Odd").addComponent<Renderer>();
    r->shape = static_cast<Renderer::Shape>(42);
    list.collect(engine);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].shape, Renderer::Shape::Box);
}

TEST_F(DrawListScene, TheViewChasesTheTruckUntilTheSceneHasAMainCamera) {
    SceneObject& truck = engine.createObject("Truck");
    truck.setTag("Player");
    truck.setPosition({0, 0, 20});
    truck.setEulerAngles({0, 90, 0});  // facing +x
    list.collect(engine);
    EXPECT_FALSE(list.view().fromSceneCamera);
    EXPECT_NEAR(list.view().eye.x, -SceneDrawList::kChaseDistance, 1e-4);
    EXPECT_NEAR(list.view().eye.z, 20, 1e-4);
    EXPECT_GT(list.view().eye.y, 0);
    EXPECT_GT(list.view().target.x, 0);

    SceneObject& camObject = engine.createObject("Camera-4-Orbit");
    camObject.setTag(Camera::kMainCameraTag);
    camObject.setPosition({1, 2, 3});
    camObject.addComponent<Camera>()->fieldOfView = 50;
    list.collect(engine);
    EXPECT_TRUE(list.view().fromSceneCamera);
    EXPECT_EQ(list.view().eye, (Vec3{1, 2, 3}));
    EXPECT_NEAR(list.view().target.z, 4, 1e-5);
    EXPECT_EQ(list.view().fieldOfView, 50);
}

TEST_F(DrawListScene, ATerrainSpreadsFromItsCornerAMetreACellTimesItsScale) {
    SceneObject& ground = engine.createObject("Ground");
    ground.setPosition({-256, 0, -128});
    ground.addComponent<Terrain>()->terrainData = std::make_shared<TerrainData>("ground", 512, 4);
    SceneObject& half = engine.createObject("Half");
    half.setLocalScale({0.5f, 1, 2});
    half.addComponent<Terrain>()->terrainData = std::make_shared<TerrainData>("small", 8, 4);
    SceneObject& bare = engine.createObject("NoData");
    bare.addComponent<Terrain>();
    list.collect(engine);
    ASSERT_EQ(list.terrains().size(), 2u);
    EXPECT_NEAR(extent(list.terrains()[0].model).x, 512, 1e-3);
    EXPECT_EQ(centre(list.terrains()[0].model), (Vec3{0, 0, 128}));
    EXPECT_NEAR(extent(list.terrains()[1].model).x, 4, 1e-4);
    EXPECT_NEAR(extent(list.terrains()[1].model).z, 16, 1e-4);
}

TEST(SplatColourTest, CellsMixTheirLayersByWeight) {
    const Vec3 summer = splatLayerColor(0), winter = splatLayerColor(1);
    const struct {
        std::vector<float> weights;
        Vec3 expected;
    } cases[] = {
        {{1, 0, 0, 0}, summer},
        {{0, 1, 0, 0}, winter},
        {{0.5f, 0.5f, 0, 0}, (summer + winter) * 0.5f},
        {{0, 0, 0, 0}, summer},                    // nothing painted: grass
        {{-1, 2, 0, 0}, winter},                   // a negative weight adds nothing
        {{NAN, 1, INFINITY, 0}, winter},           // neither do NaN and infinity
        {{0, 0, 0, 0, 0, 3}, splatLayerColor(1)},  // layers beyond four repeat the colours
    };
    for (const auto& c : cases) {
        const Vec3 got = splatCellColor(c.weights.data(), static_cast<int>(c.weights.size()));
        EXPECT_NEAR(got.x, c.expected.x, 1e-5);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5);
    }
    // The two seasons must look different on screen, by a wide margin.
    EXPECT_GT((winter - summer).length(), 0.5f);
}

TEST(SplatColourTest, TextureNamesPickTheirPattern) {
    EXPECT_EQ(texturePattern(""), 0);
    EXPECT_EQ(texturePattern("WaterTexture"), 1);
    EXPECT_EQ(texturePattern("side-arrows"), 2);
    EXPECT_EQ(texturePattern("truck-red"), 3);
}

TEST(Mat4Test, ProjectionPutsTheTargetInTheMiddleAndBehindTheCameraIsBehind) {
    const Mat4 vp =
        Mat4::perspective(60, 16.0f / 9, 0.3f, 600) * Mat4::lookAt({0, 5, -10}, {0, 0, 10}, {0, 1, 0});
    const Vec3 mid = vp.transformPoint({0, 0, 10});
    EXPECT_NEAR(mid.x, 0, 1e-5);
    EXPECT_NEAR(mid.y, 0, 1e-5);
    EXPECT_GT(vp.clipW({0, 0, 10}), 0);
    EXPECT_LT(vp.clipW({0, 5, -20}), 0);
    const Mat4 m = Mat4::trs({1, 2, 3}, Quat::fromEuler({0, 90, 0}), {2, 2, 2});
    const Vec3 p = m.transformPoint({0, 0, 1});  // forward turns to +x, then scales and moves
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
}

}  // namespace
}  // namespace haulroad::present
