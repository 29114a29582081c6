// A small good content tree: the built scene has the declared tree, transforms, activity, field
// values, references (relative, absolute, by child index, into includes) and working bindings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MiniContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/UiButton.h"
#include "scenes/ContentPack.h"
#include "scenes/GameScenes.h"

namespace haulroad::test {
namespace {

// Writes a small content tree to disk, loads it and checks the scene an engine builds from it. The
// scene text and the level it includes supply objects, references and bindings, which the first
// test compares with the live objects one by one. The others load scenes repeatedly to separate
// what is rebuilt, such as component values, from what is kept, such as materials and decoded pack
// scenes. Each follows the same order: register the test types, load the content, register the
// scenes, load one and run a frame before looking at it.
const char* kScene = R"(
[[object]]
path = "Truck"
tag = "Player"
position = [1, 0, 2]
euler = [0, 90, 0]

[[object.component]]
type = "AudioSource"
loop = true

[[object.component]]
type = "Wiring"
enabled = false
count = 7
speed = 3
flag = true
label = "hello"
offset = [1, 2, 3.5]
target = { ref = "Truck/#0" }
source = { ref = "Truck" }
clip = { asset = "beep" }
clips = [{ asset = "beep" }, { asset = "beep" }]
items = [{ ref = "Levels/Level1/Start" }, { ref = "Levels/#0/#1" }]

[[object]]
path = "Truck/Holder"

[[object]]
path = "Truck/Holder/Wood"
active = false
scale = [2, 2, 2]

[[object]]
path = "Levels"
active = false

[[object]]
path = "Levels/Level1"
include = "levels/one.toml"

[[object]]
path = "Button"

[[object.component]]
type = "UiButton"
onClick = [{ target = "Truck", component = "Wiring", operation = "Pick", argument = 4 },
           { target = "Truck", component = "Wiring", operation = "Say", argument = "go" }]
)";

// Its objects hang below Levels/Level1, the object that includes it. Stand reaches Start by a
// plain path and leaves the include with the leading slash of /Truck.
const char* kLevel = R"(
[[object]]
path = "Start"

[[object]]
path = "Stand"

[[object.component]]
type = "Wiring"
target = { ref = "Start" }
source = { ref = "/Truck" }
)";

TEST(SceneBuild, BuildsTheDeclaredTreeWithReferencesResolved) {
    registerTestTypes();
    ContentResult r = loadContent(writeMiniContent(kScene, {{"levels/one.toml", kLevel}}), {"S"});
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    EXPECT_EQ(r.content.firstScene, "S");

    Engine engine;
    registerGameScenes(engine, r.content);
    engine.loadScene("S");
    engine.runFrame();

    const auto& roots = engine.sceneRoots();
    // Only Truck, Levels and Button have paths without a parent. Their order in the scene text
    // gives the indices 0, 1 and 2 used below.
    ASSERT_EQ(roots.size(), 3u);
    SceneObject& truck = *roots[0];
    EXPECT_EQ(truck.name(), "Truck");
    EXPECT_EQ(truck.tag(), "Player");
    EXPECT_FLOAT_EQ(truck.localPosition().z, 2);
    EXPECT_NEAR(truck.localEulerAngles().y, 90, 1e-3);
    SceneObject* holder = truck.child(0);
    ASSERT_NE(holder, nullptr);
    SceneObject* wood = holder->child(0);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->name(), "Wood");
    EXPECT_FALSE(wood->activeSelf());
    EXPECT_FLOAT_EQ(wood->localScale().x, 2);

    auto* w = truck.component<Wiring>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->enabled());
    EXPECT_EQ(w->count, 7);
    // The scene text writes speed as the integer 3, so this also checks that a whole number is
    // accepted for a float field.
    EXPECT_FLOAT_EQ(w->speed, 3);
    EXPECT_TRUE(w->flag);
    EXPECT_EQ(w->label, "hello");
    EXPECT_EQ(w->offset, (Vec3{1, 2, 3.5f}));
    // Truck/#0 means the first child of Truck, which is Holder, and the field receives the object
    // itself.
    EXPECT_EQ(w->target.get(), holder);
    // The reference names just the object Truck, yet this field receives its AudioSource, so the
    // result of a reference depends on the field it is stored in.
    EXPECT_EQ(w->source.get(), truck.component<AudioSource>());
    EXPECT_TRUE(truck.component<AudioSource>()->loop);
    ASSERT_NE(w->clip, nullptr);
    EXPECT_EQ(w->clip->name(), "beep");
    EXPECT_FLOAT_EQ(w->clip->length(), 0.5f);  // 4000 frames at 8 kHz
    EXPECT_EQ(w->clips.size(), 2u);

    SceneObject& levels = *roots[1];
    EXPECT_FALSE(levels.activeSelf());
    SceneObject* level = levels.child(0);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->childCount(), 2u);
    EXPECT_EQ(level->child(0)->name(), "Start");
    ASSERT_EQ(w->items.size(), 2u);
    // The two references use different forms: the first names Start, while Levels/#0/#1 takes
    // child 0 of Levels and then child 1 of that, which is Stand.
    EXPECT_EQ(w->items[0].get(), level->child(0));
    EXPECT_EQ(w->items[1].get(), level->child(1));

    // Inside the include, plain paths start at the level root and "/" at the scene's roots.
    auto* stand = level->child(1)->component<Wiring>();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->target.get(), level->child(0));
    EXPECT_EQ(stand->source.get(), truck.component<AudioSource>());

    auto* button = roots[2]->component<UiButton>();
    ASSERT_NE(button, nullptr);
    // The scene declares Wiring disabled, so it is switched on before the button calls its
    // operations.
    w->setEnabled(true);
    EXPECT_EQ(button->click(), "");
    // One click runs both bindings in the list: Pick gets the number 4 and Say gets the text go.
    EXPECT_EQ(w->picked, 4);
    EXPECT_EQ(w->said, "go");
}

TEST(SceneBuild, EachLoadBuildsAFreshScene) {
    registerTestTypes();
    ContentResult r = loadContent(writeMiniContent(kScene, {{"levels/one.toml", kLevel}}), {"S"});
    ASSERT_TRUE(r.ok());
    Engine engine;
    registerGameScenes(engine, r.content);
    engine.loadScene("S");
    engine.runFrame();
    // Changes only the live component. The second load has to read 7 from the definition again, so
    // a build must not write back to it or reuse old objects.
    engine.sceneRoots()[0]->component<Wiring>()->count = 99;
    engine.loadScene("S");
    engine.runFrame();
    EXPECT_EQ(engine.sceneRoots()[0]->component<Wiring>()->count, 7);
}

// A material of the catalogue is one object for the whole run: a texture set on it in one scene
// is what a renderer of the next scene draws with.
TEST(SceneBuild, MaterialsAreSharedAcrossLoads) {
    registerTestTypes();
    const std::string assets =
        "[clips]\nbeep = \"assets/beep.wav\"\n"
        "[textures]\nred = \"assets/red.png\"\nblue = \"assets/blue.png\"\n"
        "[materials]\npaint = { _MainTex = \"red\" }\n";
    std::filesystem::path root = writeMiniContent(
        "[[object]]\npath = \"Body\"\n[[object.component]]\ntype = \"Renderer\"\n"
        "sharedMaterial = { asset = \"paint\" }\n",
        {{"assets.toml", assets}});
    // Both files hold the three letters png rather than image data, so loading the content must
    // succeed without decoding pixels.
    writeFile(root / "assets" / "red.png", "png");
    writeFile(root / "assets" / "blue.png", "png");
    ContentResult r = loadContent(root, {"S"});
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    // The cast gives null both for a missing asset and for one that is not a texture, and the next
    // assertion catches either.
    auto blue = std::dynamic_pointer_cast<Texture>(r.content.assets.find("blue"));
    ASSERT_NE(blue, nullptr);

    Engine engine;
    registerGameScenes(engine, r.content);
    engine.loadScene("S");
    engine.runFrame();
    auto material = engine.sceneRoots()[0]->component<Renderer>()->sharedMaterial;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->mainTexture()->name(), "red");
    // The change goes to the material, not to the renderer, which the next load replaces.
    material->setMainTexture(blue);

    engine.loadScene("S");
    engine.runFrame();
    // Compares the texture object, not its name. A material rebuilt from the catalogue at each
    // load would show red again.
    EXPECT_EQ(engine.sceneRoots()[0]->component<Renderer>()->sharedMaterial->mainTexture(), blue);
}

// Scenes left in a content pack: each is decoded at its first load only and kept for the next; one
// whose bytes do not decode loads empty, with a log line naming it and what is wrong.
TEST(SceneBuild, PackedScenesAreDecodedAtTheirFirstLoadOnly) {
    registerTestTypes();
    ContentResult r = loadContent(writeMiniContent(kScene, {{"levels/one.toml", kLevel}}), {"S"});
    ASSERT_TRUE(r.ok());
    auto def = std::make_shared<const SceneDef>(r.content.scenes.front());
    // Declared before the engine, which takes over the decoder that refers to it, so the counter
    // outlives that decoder.
    int decoded = 0;
    std::vector<ContentPack::PackedScene> packed;
    packed.push_back({"S", [&decoded, def](std::string&) {
                          ++decoded;
                          return def;
                      }});
    // A decoder reports failure by returning null and putting the reason into its argument.
    packed.push_back({"Broken", [](std::string& why) {
                          why = "scene Broken: a bool of 7";
                          return std::shared_ptr<const SceneDef>();
                      }});
    Engine engine;
    registerGameScenes(engine, "S", std::move(packed));
    EXPECT_EQ(engine.firstScene(), "S");
    EXPECT_EQ(decoded, 0) << "nothing is decoded before its load";
    for (int load = 0; load < 2; ++load) {
        engine.loadScene("S");
        engine.runFrame();
        ASSERT_FALSE(engine.sceneRoots().empty());
        EXPECT_EQ(engine.sceneRoots()[0]->component<Wiring>()->count, 7);
    }
    EXPECT_EQ(decoded, 1);

    engine.loadScene("Broken");
    engine.runFrame();
    // The roots of S must be gone too: a failed decode still replaces the running scene, with an
    // empty one.
    EXPECT_TRUE(engine.sceneRoots().empty());
    std::vector<std::string> logs;
    for (const JournalEntry& e : engine.journal().entries()) {
        if (e.kind == "log") logs.push_back(e.text);
    }
    // The line is built from the scene name, the words content pack and the decoder's reason,
    // which is why Broken appears twice.
    EXPECT_THAT(logs, ::testing::Contains("Scene Broken: content pack: scene Broken: a bool of 7"));
}

}  // namespace
}  // namespace haulroad::test
