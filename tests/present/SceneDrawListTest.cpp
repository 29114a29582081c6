// What the renderer would draw of a scene: shapes, sizes, colours and the view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/TerrainData.h"
#include "present/GlSceneRenderer.h"
#include "present/ModelLibrary.h"
#include "present/SceneDrawList.h"
#include "present/WorldLook.h"
#include "support/TestWorld.h"

namespace haulroad::present {
namespace {

// The world extent of the model's unit primitive along each axis.
Vec3 extent(const Mat4& m) {
    // Column c is where the model sends the unit vector of axis c, so its length is the size along
    // that axis, whatever the rotation. For a unit primitive sized {3, 1, 10} the lengths are 3, 1
    // and 10.
    auto len = [&](int c) { return Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.length(); };
    return {len(0), len(1), len(2)};
}
Vec3 centre(const Mat4& m) {
    // The fourth column is the translation, the place where the primitive's origin ends up.
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

class DrawListScene : public test::TestWorld {
  protected:
    // Tests call collect again after changing the scene; each call replaces what the previous one
    // gathered.
    SceneDrawList list;
};

TEST_F(DrawListScene, ARendererTakesItsColliderSizeUnlessItGivesOne) {
    SceneObject& wall = engine.createObject("Wall");
    wall.setPosition({2, 0, 5});
    // The renderer below gives no size, so this box supplies it. It is 1 high and stands on the
    // object's position, which puts the centre at y 0.5.
    wall.addComponent<Collider>()->setBox({3, 1, 10});
    Renderer* r = wall.addComponent<Renderer>();
    r->color = {0.1f, 0.2f, 0.3f};
    SceneObject& post = engine.createObject("Post");
    Renderer* p = post.addComponent<Renderer>();
    p->shape = Renderer::Shape::Cylinder;
    p->size = {0.5f, 4, 0.5f};
    // Multiplies the given size per axis: 0.5 times 2 is 1 along x, and 4 times 1 stays 4 along y.
    post.setLocalScale({2, 1, 2});

    list.collect(engine);
    // Fatal, because the items are indexed below; the indices rely on the wall coming before the
    // post, in the order of creation.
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
    // Being a trigger selects the colour, the transparency and the flat drawing checked below.
    c->setTrigger(true);
    SceneObject& level = engine.createObject("Level2");
    engine.createObject("Terrain", &level).addComponent<Collider>();
    // Switches off only the parent; the child collider has to vanish with it although its own
    // state is untouched.
    level.setActive(false);
    SceneObject& off = engine.createObject("Off");
    off.addComponent<Collider>()->setEnabled(false);

    list.collect(engine);
    // Of the three colliders, one sits under an inactive parent and one is disabled, so just the
    // pond is left.
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].color, SceneDrawList::colliderColor(true));
    EXPECT_LT(list.items()[0].alpha, 1);
    EXPECT_LT(extent(list.items()[0].model).y, 0.5f);  // a volume lies flat on the ground
}

TEST_F(DrawListScene, AnOutOfRangeShapeDrawsAsABox) {
    Renderer* r = engine.createObject("Odd").addComponent<Renderer>();
    // No shape has this value, so the item must carry Box and not pass the number on to whatever
    // draws it.
    r->shape = static_cast<Renderer::Shape>(42);
    list.collect(engine);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].shape, Renderer::Shape::Box);
}

TEST_F(DrawListScene, TheViewChasesTheTruckUntilTheSceneHasAMainCamera) {
    SceneObject& truck = engine.createObject("Truck");
    // The chased object is known by its model, not by being called Truck.
    truck.addComponent<Renderer>()->model = SceneDrawList::kChasedModel;
    truck.setPosition({0, 0, 20});
    // A yaw of 90 degrees turns forward from +z to +x. The eye then sits kChaseDistance behind, at
    // negative x with z still 20, and the target lies ahead at positive x.
    truck.setEulerAngles({0, 90, 0});  // facing +x
    list.collect(engine);
    EXPECT_FALSE(list.view().fromSceneCamera);
    EXPECT_NEAR(list.view().eye.x, -SceneDrawList::kChaseDistance, 1e-4);
    EXPECT_NEAR(list.view().eye.z, 20, 1e-4);
    EXPECT_GT(list.view().eye.y, 0);
    EXPECT_GT(list.view().target.x, 0);

    SceneObject& camObject = engine.createObject("Camera-4-Orbit");
    // The camera needs this tag to count as the main one. The truck stays in the scene, so the
    // camera has to win over the chase.
    camObject.setTag(Camera::kMainCameraTag);
    camObject.setPosition({1, 2, 3});
    camObject.addComponent<Camera>()->fieldOfView = 50;
    list.collect(engine);
    EXPECT_TRUE(list.view().fromSceneCamera);
    EXPECT_EQ(list.view().eye, (Vec3{1, 2, 3}));
    // An unturned camera looks along +z, and the target is one unit ahead of the eye: 3 + 1 = 4.
    EXPECT_NEAR(list.view().target.z, 4, 1e-5);
    EXPECT_EQ(list.view().fieldOfView, 50);
}

TEST_F(DrawListScene, ATerrainSpreadsFromItsCornerAMetreACellTimesItsScale) {
    SceneObject& ground = engine.createObject("Ground");
    // The position is the terrain's corner. With 512 cells of one metre the middle is 256 further
    // on both axes: -256 + 256 = 0 along x and -128 + 256 = 128 along z.
    ground.setPosition({-256, 0, -128});
    ground.addComponent<Terrain>()->terrainData = std::make_shared<TerrainData>("ground", 512, 4);
    SceneObject& half = engine.createObject("Half");
    // Eight cells scaled by 0.5 and 2 make 4 metres along x and 16 along z.
    half.setLocalScale({0.5f, 1, 2});
    half.addComponent<Terrain>()->terrainData = std::make_shared<TerrainData>("small", 8, 4);
    SceneObject& bare = engine.createObject("NoData");
    // Without data there is no size to draw, so this terrain is left out and two of the three are
    // listed.
    bare.addComponent<Terrain>();
    list.collect(engine);
    ASSERT_EQ(list.terrains().size(), 2u);
    EXPECT_NEAR(extent(list.terrains()[0].model).x, 512, 1e-3);
    EXPECT_EQ(centre(list.terrains()[0].model), (Vec3{0, 0, 128}));
    EXPECT_NEAR(extent(list.terrains()[1].model).x, 4, 1e-4);
    EXPECT_NEAR(extent(list.terrains()[1].model).z, 16, 1e-4);
}

// The world look of a small level: a road between two barriers, a stand and a pond.
class DressedLevel : public DrawListScene {
  protected:
    void SetUp() override {
        // A test runs only the most derived SetUp, so the base one has to be called by hand, and
        // before anything here touches the engine.
        DrawListScene::SetUp();
        std::vector<std::string> problems;
        const auto file = std::filesystem::path(HAULROAD_TEST_TMP_DIR) / "world-look.toml";
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before it
        // is read back. The three look rules match by material, by tag and by not being a trigger.
        std::ofstream(file) << R"(
[[look]]
material = "pond-water"
model = "pond"
[[look]]
tag = "Stand"
model = "loading-bay"
[[look]]
trigger = false
model = "barrier"
[[props]]
beside = "barrier"
min_length = 30
spacing = 10
nearest = 2
farthest = 6
summer = ["broadleaf", "rock"]
winter = ["pine"]
)";
        look = WorldLook::read(file, problems);
        // The message is evaluated only on failure, when the list has a first entry to show.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // The look is a member and not a local, so the address given here is still good when the
        // tests call collect.
        list.setLook(&look);
        for (float x : {-6.5f, 6.5f}) {
            SceneObject& wall = engine.createObject("Terrain");
            wall.setPosition({x, 0, 50});
            // Each wall is 3 wide around x = 6.5 or -6.5, so it covers 5 to 8 on its side of the
            // road, and z from 0 to 100.
            wall.addComponent<Collider>()->setBox({3, 1, 100});
        }
        SceneObject& stand = engine.createObject("PickupStand");
        stand.setTag("Stand");
        stand.setPosition({0, 0, 20});
        Collider* c = stand.addComponent<Collider>();
        c->setBox({6, 1, 4});
        // As a trigger the stand cannot match the rule for solid colliders; only its tag can give
        // it a model.
        c->setTrigger(true);
        SceneObject& pond = engine.createObject("Water");
        pond.setPosition({3.5f, 0, 36});
        Collider* w = pond.addComponent<Collider>();
        w->setBox({3, 1, 10});
        w->setTrigger(true);
        pondRenderer = pond.addComponent<Renderer>();
        // The renderer names no model, so the material is what leads to the pond rule.
        pondRenderer->sharedMaterial = std::make_shared<Material>("pond-water");
        pondRenderer->shape = Renderer::Shape::Plane;
        truck = &engine.createObject("Truck");
        truck->setPosition({0, 0, 5});
        Renderer* r = truck->addComponent<Renderer>();
        r->model = "truck";
        // This collider is solid and would fit the barrier rule, but the model named on the
        // renderer goes first. At 4 metres it is also far below the min_length of 30 that props
        // need.
        truck->addComponent<Collider>()->setBox({2, 1, 4});
    }
    // Gives the first item with that model, so for barrier one of two. The pointer goes into the
    // list's own items; look it up again after each collect.
    const DrawItem* itemOf(const std::string& model) const {
        for (const DrawItem& i : list.items())
            if (i.modelName == model) return &i;
        return nullptr;
    }
    // An item without a scene object is a prop, since props are scattered by the rules and stand
    // for nothing in the scene.
    std::vector<const DrawItem*> props() const {
        std::vector<const DrawItem*> out;
        for (const DrawItem& i : list.items())
            if (!i.object) out.push_back(&i);
        return out;
    }
    WorldLook look;
    Renderer* pondRenderer = nullptr;
    SceneObject* truck = nullptr;
};

TEST_F(DressedLevel, ModelsComeFromTheRendererOrTheLookAndNeverFromNames) {
    list.collect(engine);
    const struct {
        const char* model;
        Vec3 footprint;  // zero for a model of its own size
    } cases[] = {
        {"truck", {}},               // named on its renderer
        {"loading-bay", {6, 1, 4}},  // a trigger with the tag of a look rule, built to its collider
        {"pond", {3, 1, 10}},        // a renderer whose material a look rule names
        {"barrier", {3, 1, 100}},    // any other solid collider
    };
    // The truck's footprint is zero although it has a collider of {2, 1, 4}: its model keeps its
    // own size, while the others are built to their collider.
    for (const auto& c : cases) {
        const DrawItem* item = itemOf(c.model);
        ASSERT_TRUE(item) << c.model << " is not drawn";
        EXPECT_EQ(item->footprint, c.footprint) << c.model;
    }
    EXPECT_TRUE(itemOf("pond")->sunken);
    EXPECT_FALSE(itemOf("truck")->sunken);

    // Renaming objects changes nothing; taking the tag away leaves the stand a plain volume.
    engine.forEachObject([](SceneObject& o) { o.setName("Renamed"); });
    list.collect(engine);
    EXPECT_TRUE(itemOf("loading-bay"));
    engine.forEachObject([](SceneObject& o) {
        if (o.tag() == "Stand") o.setTag("Untagged");
    });
    // No other rule catches the stand now: it has no material, and the barrier rule wants a
    // collider that is no trigger.
    list.collect(engine);
    EXPECT_FALSE(itemOf("loading-bay"));

    // A model the library does not know draws the renderer's plain shape.
    truck->component<Renderer>()->model = "spaceship";
    list.collect(engine);
    EXPECT_FALSE(itemOf("spaceship"));
    EXPECT_FALSE(itemOf("truck"));
}

TEST_F(DressedLevel, PropsStandOutsideTheBarriersAndFollowTheSeason) {
    list.collect(engine);
    const std::vector<const DrawItem*> summer = props();
    ASSERT_EQ(summer.size(), 20u);  // two barriers of 100 m, one every 10 m
    for (const DrawItem* p : summer) {
        const float x = p->model.at(0, 3);
        // The wall's centre at 6.5, half its width of 1.5 and the nearest distance of 2 make 10,
        // and the farthest distance of 6 makes 14. The absolute value covers both walls, since
        // outside means away from x = 0 on either side.
        EXPECT_GE(std::fabs(x), 6.5f + 1.5f + 2 - 1e-3f) << "a prop on the road side or on the barrier";
        EXPECT_LE(std::fabs(x), 6.5f + 1.5f + 6 + 1e-3f);
        EXPECT_TRUE(p->modelName == "broadleaf" || p->modelName == "rock") << p->modelName;
    }
    // The same level gets the same props every frame.
    list.collect(engine);
    ASSERT_EQ(props().size(), summer.size());
    EXPECT_EQ(props()[3]->model.m, summer[3]->model.m);

    // Under snow, the winter kinds.
    SceneObject& ground = engine.createObject("Ground");
    auto data = std::make_shared<TerrainData>("ground", 4, 2);
    // Gives layer 1, the winter layer, full weight in all 16 cells, which is what brings the snow
    // cover to 1.
    data->editSplatMap([](SplatMap& m) {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) m.at(i, j, 1) = 1;
    });
    ground.addComponent<Terrain>()->terrainData = data;
    list.collect(engine);
    EXPECT_NEAR(list.snowCover(), 1, 1e-6);
    for (const DrawItem* p : props()) EXPECT_EQ(p->modelName, "pine");
}

TEST_F(DressedLevel, WhatStandsOnTheGroundCastsAShadowUnderItself) {
    list.collect(engine);
    bool underTruck = false;
    for (const ShadowItem& s : list.shadows()) {
        // Looks for the truck's place at (0, 5) among all shadows, so the test does not depend on
        // their order.
        underTruck = underTruck || (std::fabs(s.centre.x) < 1e-4f && std::fabs(s.centre.z - 5) < 1e-4f);
        EXPECT_EQ(s.centre.y, 0);
        EXPECT_GT(s.halfExtent.x, 0);
    }
    EXPECT_TRUE(underTruck);
    // One shadow for the truck plus one for each prop whose model has a shadow size; the lambda
    // counts the props without one. Barriers, stand and pond add none. The sum is formed before
    // the subtraction, and the count taken off is at most the number of props, so the unsigned
    // result cannot wrap.
    EXPECT_EQ(
        list.shadows().size(), 1 + props().size() - [&] {
            std::size_t rocksAndOthers = 0;
            for (const DrawItem* p : props())
                rocksAndOthers += ModelLibrary::traits(p->modelName).shadow.x > 0 ? 0 : 1;
            return rocksAndOthers;
        }());
}

TEST(WorldLookTest, ABadEntryIsNamedAndLeftOutAndTheRestKept) {
    const auto file = std::filesystem::path(HAULROAD_TEST_TMP_DIR) / "world-look-bad.toml";
    std::filesystem::create_directories(file.parent_path());
    // Mixes faults with good values: a colour component above 1, fog that ends before it starts,
    // an unknown model, a negative spacing and one unknown prop kind beside a known one.
    std::ofstream(file) << R"(
[sky.winter]
zenith = [2, 0, 0]
fog_start = 100
fog_end = 50
[[look]]
tag = "A"
model = "hovercraft"
[[look]]
tag = "B"
model = "gate"
[[props]]
spacing = -3
summer = ["pine", "unicorn"]
)";
    std::vector<std::string> problems;
    const WorldLook look = WorldLook::read(file, problems);
    ASSERT_EQ(look.looks.size(), 1u);
    EXPECT_EQ(look.looks[0].model, "gate");
    // A prop rule survives its bad parts: the unknown kind is dropped from the list and the
    // spacing falls back to the default. A look whose model is unknown is dropped whole.
    ASSERT_EQ(look.props.size(), 1u);
    EXPECT_EQ(look.props[0].summer, std::vector<std::string>{"pine"});
    EXPECT_EQ(look.props[0].spacing, PropRule{}.spacing);
    EXPECT_EQ(look.winter.zenith, WorldLook{}.winter.zenith);
    // Checks only the order of the two distances, which has to hold whichever values the reader
    // settles on.
    EXPECT_GT(look.winter.fogEnd, look.winter.fogStart);
    // Joined into one text so that the search below depends neither on the order of the problems
    // nor on their number.
    const std::string all = [&] {
        std::string s;
        for (const std::string& p : problems) s += p + "\n";
        return s;
    }();
    for (const char* named : {"hovercraft", "unicorn", "spacing", "zenith", "fog_end"})
        EXPECT_NE(all.find(named), std::string::npos) << named << " not named in:\n" << all;
    // A search backwards from position 0 can match only at the start, so this requires each
    // message to begin with the file's path.
    for (const std::string& p : problems) EXPECT_EQ(p.rfind(file.string() + ": ", 0), 0u) << p;

    // The same vector is passed again, so it is emptied first to make the count of one belong to
    // the missing file alone.
    problems.clear();
    const WorldLook none = WorldLook::read(file.parent_path() / "no-such-look.toml", problems);
    EXPECT_TRUE(none.looks.empty());
    ASSERT_EQ(problems.size(), 1u);
}

TEST(ModelLibraryTest, EveryModelHasClosedSolidGeometry) {
    for (const std::string& name : ModelLibrary::names()) {
        // The same footprint goes to every model, including those that have a size of their own.
        const Model m = ModelLibrary::build(name, {6, 1, 4});
        ASSERT_FALSE(m.geometry.indices.empty()) << name;
        EXPECT_EQ(m.geometry.indices.size() % 3, 0u) << name;
        // An index at or past the vertex count would make drawing read outside the vertex data.
        for (std::uint32_t i : m.geometry.indices) ASSERT_LT(i, m.geometry.vertices.size()) << name;
        for (const Vertex& v : m.geometry.vertices) {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                        std::isfinite(v.position.z))
                << name;
            ASSERT_NEAR(v.normal.length(), 1, 1e-3) << name;
        }
    }
    // A footprint of no size, or not a number, still builds something one can see.
    for (Vec3 f : {Vec3{0, 0, 0}, Vec3{NAN, 1, INFINITY}}) {
        // The barrier is built to its footprint, so a NaN or infinite size would reach its
        // vertices if it were not replaced first.
        const Model m = ModelLibrary::build("barrier", f);
        EXPECT_FALSE(m.geometry.indices.empty());
        for (const Vertex& v : m.geometry.vertices) ASSERT_TRUE(std::isfinite(v.position.x));
    }
    // An unknown name is no error; it gives an empty model.
    EXPECT_TRUE(ModelLibrary::build("no-such-model", {}).geometry.vertices.empty());
}

TEST(ModelLibraryTest, TheTruckFitsItsColliderAndTheLoadsItsBed) {
    auto bounds = [](const Model& m) {
        // Starts with the corners inverted, so the first vertex replaces both of them.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const Vertex& v : m.geometry.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        return std::pair{lo, hi};
    };
    const auto [tlo, thi] = bounds(ModelLibrary::build("truck", {}));
    // The truck's collider in the level above is 2 by 4, so the model may exceed it by 0.2 in
    // total along each axis.
    EXPECT_LE(thi.x - tlo.x, 2.2f);
    EXPECT_LE(thi.z - tlo.z, 4.2f);
    EXPECT_GT(thi.y, 2);  // a cab one can see over the load
    for (const char* load : {"cargo-logs", "cargo-crates", "cargo-cement", "cargo-drums", "cargo-tyres",
                             "cargo-blocks", "cargo-barrels"}) {
        const auto [lo, hi] = bounds(ModelLibrary::build(load, {}));
        // A load's origin is the floor of the bed, so nothing may reach below y 0 except by
        // rounding.
        EXPECT_GE(lo.y, -1e-4f) << load << " sinks into the bed";
        EXPECT_LE(hi.x - lo.x, 1.95f) << load << " is wider than the bed";
        EXPECT_LE(hi.z - lo.z, 2.75f) << load << " is longer than the bed";
    }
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
        // Weights are divided by their sum, so only their proportions matter. In the last case the
        // weight of 3 sits at index 5, which wraps to 5 - 4 = 1, the winter colour, and becomes a
        // share of 1. With {-1, 2} the negative weight is dropped, and winter again has the whole
        // share.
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

TEST(ShadowFadeTest, ShadowsNearTheEyeAreWholeAndFadeToNoneFarOff) {
    struct Case {
        float distance, least, most;
    };
    // Shadows are whole up to about 30 and gone from 45. At 37.5, halfway between, the range of
    // 0.3 to 0.7 leaves the shape of the curve open. Infinity and NaN must both give no shadow.
    for (const Case& c : {Case{0, 1, 1}, Case{12, 1, 1}, Case{29.9f, 1, 1}, Case{37.5f, 0.3f, 0.7f},
                          Case{44.9f, 0.001f, 0.1f}, Case{45, 0, 0}, Case{200, 0, 0},
                          Case{std::numeric_limits<float>::infinity(), 0, 0},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0, 0}}) {
        const float f = shadowFade(c.distance);
        EXPECT_GE(f, c.least) << c.distance;
        EXPECT_LE(f, c.most) << c.distance;
    }
    // Never stronger further off, so none pops in as the truck comes near.
    for (float d = 0; d < 60; d += 0.5f) EXPECT_GE(shadowFade(d), shadowFade(d + 0.5f)) << d;
}

// The colour of the ground patch that covers a point of the unit square (none: black).
Vec3 patchColourAt(const Geometry& g, float x, float z) {
    // Every four vertices make one patch, with its low corner first and its high corner fourth.
    for (std::size_t q = 0; q + 3 < g.vertices.size(); q += 4) {
        const Vec3 lo = g.vertices[q].position, hi = g.vertices[q + 3].position;
        // The upper edges are left out, so a point on an edge shared by two patches belongs to
        // just one of them.
        if (x >= lo.x && x < hi.x && z >= lo.z && z < hi.z) return g.vertices[q].color;
    }
    return {};
}

TEST(GroundPatchesTest, EachTexelLiesInAPatchOfItsColourAndAMapThatChangesEverywhereIsLeftToATexture) {
    const int w = 16, h = 8;
    const float fw = w, fh = h;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h * 3), 100);  // one grey
    // Both corners are included. The three channels get v, v + 1 and v + 2, so a mix-up of red and
    // blue would show in the comparison below.
    auto paint = [&](int c0, int r0, int c1, int r1, unsigned char v) {
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (int k = 0; k < 3; ++k)
                    rgb[static_cast<std::size_t>((r * w + c) * 3 + k)] = static_cast<unsigned char>(v + k);
    };
    {
        const Geometry one = groundPatches(rgb, w, h, 8, 96);
        // With spans of 8, the 16 by 8 map gives 2 times 1 patches, each of two triangles or 6
        // indices.
        EXPECT_EQ(one.indices.size(), 2u * 6) << "a plain map is one patch a span: two along x, one along z";
    }
    paint(3, 2, 5, 6, 200);   // a rectangle
    paint(11, 0, 11, 7, 30);  // a column
    const Geometry g = groundPatches(rgb, w, h, 8, 96);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const unsigned char* t = &rgb[static_cast<std::size_t>((r * w + c) * 3)];
            // The middle of the texel, on a square reaching from -0.5 to 0.5: column 3 gives 3.5 /
            // 16 - 0.5 = -0.28125. Cuts run between texels, so a middle never falls on an edge.
            const Vec3 got = patchColourAt(g, (static_cast<float>(c) + 0.5f) / fw - 0.5f,
                                           (static_cast<float>(r) + 0.5f) / fh - 0.5f);
            EXPECT_NEAR(got.x, t[0] / 255.0f, 1e-6) << "texel " << c << ", " << r;
            EXPECT_NEAR(got.z, t[2] / 255.0f, 1e-6) << "texel " << c << ", " << r;
        }
    }
    for (const Vertex& v : g.vertices) EXPECT_EQ(v.paint, 0) << "patches keep their own colour";
    // Along x the edges are 0, 3, 6, 8, 11, 12 and 16, seven in all; along z they are 0, 2, 7 and
    // 8, four in all. The bound takes four vertices for each pair of edges, 112, while the 6 by 3
    // patches between them need at most 72.
    EXPECT_LE(g.vertices.size(), 4u * 7 * 4) << "cut only where the map changes (and every span)";

    // A checkerboard changes at every column and row: more cuts than allowed.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) paint(c, r, c, r, (r + c) % 2 ? 10 : 240);
    // The last argument limits the cuts: 6 is too few for a map that changes at each of 16
    // columns, while 96 in the next line is enough.
    EXPECT_TRUE(groundPatches(rgb, w, h, 8, 6).indices.empty());
    EXPECT_FALSE(groundPatches(rgb, w, h, 8, 96).indices.empty());
    EXPECT_TRUE(groundPatches({}, 0, 0, 8, 96).indices.empty());
    // The doubled height asks for 16 * 16 * 3 = 768 bytes and the map holds 384, so the result
    // must be empty and no byte past the end read.
    EXPECT_TRUE(groundPatches(rgb, w, h * 2, 8, 96).indices.empty()) << "fewer bytes than the size says";
}

TEST(Mat4Test, ProjectionPutsTheTargetInTheMiddleAndBehindTheCameraIsBehind) {
    // The right-hand matrix applies first: lookAt moves the point into the camera's space, then
    // perspective projects it.
    const Mat4 vp =
        Mat4::perspective(60, 16.0f / 9, 0.3f, 600) * Mat4::lookAt({0, 5, -10}, {0, 0, 10}, {0, 1, 0});
    const Vec3 mid = vp.transformPoint({0, 0, 10});
    EXPECT_NEAR(mid.x, 0, 1e-5);
    EXPECT_NEAR(mid.y, 0, 1e-5);
    EXPECT_GT(vp.clipW({0, 0, 10}), 0);
    // This point is 10 behind the eye at z -10. Its w is negative, and dividing by that would
    // mirror it into the picture, so the sign is what tells front from behind.
    EXPECT_LT(vp.clipW({0, 5, -20}), 0);
    const Mat4 m = Mat4::trs({1, 2, 3}, Quat::fromEuler({0, 90, 0}), {2, 2, 2});
    // Forward scaled by 2 and turned is (2, 0, 0), and adding the position {1, 2, 3} gives (3, 2,
    // 3). The scale is the same on all axes, so this case does not show whether scaling or turning
    // comes first.
    const Vec3 p = m.transformPoint({0, 0, 1});  // forward turns to +x, then scales and moves
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
}

}  // namespace
}  // namespace haulroad::present
