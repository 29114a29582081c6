// The JSON state: its top-level shape, objects with their declared fields, references written as
// paths that resolve back, and path writing where names are shared.
#include "app/StateDump.h"

#include <gtest/gtest.h>

#include <sstream>

#include "SimRun.h"
#include "app/TempDir.h"
#include "game/GameSession.h"
#include "game/SimulatedBackends.h"
#include "support/JsonObjects.h"

namespace haulroad::apptest {
namespace {

using Json = nlohmann::json;

using test::findObject;

// Runs a whole script through the command and reads the dump back from its output. Clicking Play
// calls Bump on Logic's counter through the button's binding, so count and Total both reach 1, and
// the values below follow from that single click and the two prefs.
TEST(StateDump, HasEveryPartOfTheState) {
    app::SimCommand::Options o;
    o.quiet = true;
    o.dump = true;
    const SimOutcome r =
        runSim("pref Coins int 12\npref Speed float 0.1\nboot\nclick Canvas/Panel/Play\n", o);
    ASSERT_EQ(r.code, 0) << r.err;
    // Json::parse accepts exactly one JSON document and throws on trailing text, so any other
    // output line beside the dump fails the test here.
    const Json state = Json::parse(r.out);

    // Checks presence only, with EXPECT rather than ASSERT, so one run reports every missing key.
    for (const char* key : {"frame", "time", "unscaledTime", "timeScale", "scene", "scenes", "objects",
                            "materials", "prefs", "statics", "journal"}) {
        EXPECT_TRUE(state.contains(key)) << key;
    }
    EXPECT_EQ(state["scene"], "Boot");
    EXPECT_EQ(state["frame"], 1);
    EXPECT_EQ(state["prefs"]["Coins"], (Json{{"type", "int"}, {"value", 12}}));
    // Widening 0.1f to double gives about 0.10000000149, which differs from 0.1. Reading the value
    // as a double exposes that difference, whereas reading it as a float would hide it.
    EXPECT_EQ(state["prefs"]["Speed"]["value"].get<double>(), 0.1);  // shortest form, not 0.100000001
    // Total is one static shared by the counters on Logic and Car. Only Logic's is bound to Play,
    // so one click gives 1 if the run starts from 0.
    EXPECT_EQ(state["statics"]["TestCounter.Total"], 1);
    // The pref steps come before boot in the script, yet the first journal entry has to be the
    // scene load, stamped with frame 0. Comparing the whole object also rejects extra keys.
    EXPECT_EQ(state["journal"][0],
              (Json{{"frame", 0}, {"time", 0.0}, {"kind", "scene"}, {"text", "load Boot"}}));

    const Json logic = findObject(state["objects"], "Logic");
    // Stops here when the object is not found, because indexing a null const value by key would
    // throw instead of giving a clear failure.
    ASSERT_FALSE(logic.is_null());
    EXPECT_EQ(logic["tag"], "Untagged");
    EXPECT_EQ(logic["active"], true);
    EXPECT_EQ(logic["position"], Json::array({0.0, 0.0, 0.0}));
    const Json counter = logic["components"][0];
    EXPECT_EQ(counter["type"], "TestCounter");
    EXPECT_EQ(counter["enabled"], true);
    // Only count was changed by the click; speed and offset still hold the defaults of Counter.
    EXPECT_EQ(counter["fields"]["count"], 1);
    EXPECT_EQ(counter["fields"]["speed"], 1.5);
    EXPECT_EQ(counter["fields"]["offset"], Json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(counter["fields"]["target"], "Canvas/Panel/Play");

    // The scene switches Hidden off, but an inactive object must still be listed in the dump.
    const Json hidden = findObject(state["objects"], "Canvas/Panel/Hidden");
    ASSERT_FALSE(hidden.is_null());
    EXPECT_EQ(hidden["activeInHierarchy"], false);
}

// Shared materials are listed once at the top; a renderer's own copy shows with its renderer; a
// terrain shows its splat map as a summary per layer.
TEST(StateDump, ShowsMaterialsRendererCopiesAndSplatSummaries) {
    app::SimCommand::Options o;
    o.quiet = true;
    o.dump = true;
    const SimOutcome r = runSim("boot\n", o);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json state = Json::parse(r.out);
    // Pond and Strip share ripples, so comparing the whole array proves that it is listed once.
    // Its offset stays 0.5 because Strip set -2 on its own copy.
    EXPECT_EQ(
        state["materials"],
        Json::parse(R"([{"name": "ripples", "mainTexture": null, "offsets": {"_MainTex": [0.5, 0.0]}}])"));
    // The scene's call to material() gives Strip its copy, and setting the main texture offset
    // shows up under _MainTex. Pond never asks for a copy, so its ownMaterial is null.
    const Json strip = findObject(state["objects"], "Strip")["components"][0];
    EXPECT_EQ(strip["ownMaterial"], Json::parse(R"j({"name": "ripples (copy)", "mainTexture": null,
                                                     "offsets": {"_MainTex": [-2.0, 0.0]}})j"));
    EXPECT_TRUE(findObject(state["objects"], "Pond")["components"][0]["ownMaterial"].is_null());
    const Json splat = findObject(state["objects"], "Ground")["components"][0]["splat"];
    EXPECT_EQ(splat["data"], "test-ground");
    EXPECT_EQ(splat["size"], 4);
    EXPECT_EQ(splat["layers"], 2);
    // The size must hold before weights[0] and weights[1] are indexed. One of the 4 x 4 = 16 cells
    // is painted, so the first layer has minimum 0, maximum 0.3 and mean 0.3 / 16 = 0.01875, and
    // the second has mean 0.7 / 16 = 0.04375.
    ASSERT_EQ(splat["weights"].size(), 2u);
    EXPECT_EQ(splat["weights"][0]["min"], 0.0);
    EXPECT_FLOAT_EQ(splat["weights"][0]["max"].get<float>(), 0.3f);
    EXPECT_FLOAT_EQ(splat["weights"][0]["mean"].get<float>(), 0.3f / 16);
    EXPECT_FLOAT_EQ(splat["weights"][1]["mean"].get<float>(), 0.7f / 16);
}

// Works on a live session instead of a dump, since a round trip is proved by comparing object
// addresses.
TEST(StateDump, PathsResolveBackToTheirObjects) {
    app::TempDir dir("haulroad-test-");
    game::GameSession session(Settings::defaults(), dir.path() / "prefs.db",
                              game::SimulatedBackends::maker());
    // The scenes must be registered before boot, which loads one of them. An empty string from
    // boot means success.
    registerTestScenes(session.engine());
    ASSERT_EQ(session.boot(), "");
    app::PathResolver paths(session.engine());
    // Every object, the second of two same-named siblings included, reads back to itself.
    int checked = 0;
    session.engine().forEachObject([&](SceneObject& o) {
        const std::string text = paths.pathOf(o);
        auto parsed = scenario::parseScenePath(text);
        // A failed ASSERT leaves only this lambda, so the walk goes on with the next object and
        // the failed one is not counted.
        ASSERT_TRUE(std::holds_alternative<scenario::ScenePath>(parsed)) << text;
        EXPECT_EQ(paths.resolve(std::get<scenario::ScenePath>(parsed)).object, &o) << text;
        ++checked;
    });
    // Guards against a walk that visits next to nothing and so passes without checking; the Boot
    // scene creates 17 objects.
    EXPECT_GT(checked, 10);
    SceneObject* panel = session.engine().findByName("Panel");
    ASSERT_NE(panel, nullptr);
    // Panel's children in creation order are Play, Label, Locked, Hidden, Twin, Twin. The first
    // Twin, at index 4, is reachable by name; the second would be mistaken for it, so its path
    // uses the index, #5.
    EXPECT_EQ(paths.pathOf(*panel->child(4)), "Canvas/Panel/Twin");
    EXPECT_EQ(paths.pathOf(*panel->child(5)), "Canvas/Panel/#5");
}

TEST(PathResolver, PrefersActiveObjectsAndFollowsReferences) {
    app::TempDir dir("haulroad-test-");
    game::GameSession session(Settings::defaults(), dir.path() / "prefs.db",
                              game::SimulatedBackends::maker());
    Engine& engine = session.engine();
    registerTestScenes(engine);
    // The inactive object is created first, so a lookup that took the first match would return the
    // wrong one. Only the active counter has a target.
    engine.registerScene("Shadows", [](Engine& e) {
        SceneObject& off = e.createObject("Same");
        off.addComponent<Counter>();
        off.setActive(false);
        SceneObject& on = e.createObject("Same");
        on.addComponent<Counter>()->target.reset(&e.createObject("Aim", &on));
    });
    engine.loadScene("Shadows");
    engine.runFrame();
    app::PathResolver paths(engine);
    // std::get throws if the text does not parse, so every path below must be well formed, even
    // those expected not to resolve.
    auto at = [&](const std::string& text) {
        return paths.resolve(std::get<scenario::ScenePath>(scenario::parseScenePath(text)));
    };
    // Roots stand in creation order: index 0 is the inactive Same, index 1 the active one.
    SceneObject* active = engine.sceneRoots()[1].get();
    EXPECT_EQ(at("Same").object, active);
    EXPECT_EQ(at("~Same").object, active);
    EXPECT_EQ(at("@TestCounter").object, active);
    EXPECT_EQ(at("@TestCounter.target").object, active->child(0));
    EXPECT_EQ(at("Same/#0").object, active->child(0));
    // Three distinct failures: a field that exists but holds no reference, a field that does not
    // exist, and a missing child under an object without children.
    EXPECT_EQ(at("@TestCounter.count").error, "@TestCounter.count: TestCounter.count is not a reference");
    EXPECT_EQ(at("@TestCounter.nope").error, "@TestCounter.nope: TestCounter has no field nope");
    EXPECT_EQ(at("Same/Aim/Deeper").error, "no child Deeper under Same/Aim; it has none");
}

// A long list of children is cut short, but the suggestion still finds a name past the cut.
TEST(PathResolver, AnUnresolvedChildListsAFewOfTheChildren) {
    app::TempDir dir("haulroad-test-");
    game::GameSession session(Settings::defaults(), dir.path() / "prefs.db",
                              game::SimulatedBackends::maker());
    Engine& engine = session.engine();
    registerTestScenes(engine);
    engine.registerScene("Crowd", [](Engine& e) {
        SceneObject& crowd = e.createObject("Crowd");
        for (int i = 0; i < 20; ++i) e.createObject("Seat" + std::to_string(i), &crowd);
    });
    engine.loadScene("Crowd");
    engine.runFrame();
    app::PathResolver paths(engine);
    // Of the 20 seats, 12 are listed (Seat0 to Seat11), which leaves 8 more. Seat17 is among those
    // 8, so the suggestion must search all the children and not just the listed ones.
    EXPECT_EQ(paths.resolve(std::get<scenario::ScenePath>(scenario::parseScenePath("Crowd/Seta17"))).error,
              "no child Seta17 under Crowd; its children: Seat0, Seat1, Seat2, Seat3, Seat4, Seat5, Seat6, "
              "Seat7, Seat8, Seat9, Seat10, Seat11, and 8 more (did you mean 'Seat17'?)");
}

}  // namespace
}  // namespace haulroad::apptest
