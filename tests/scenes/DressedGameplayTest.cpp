// The shipped gameplay scene, dressed, as the dump shows it: at 3 s of game time each arrow strip's
// own material copy stands at -6 and the shared pond material has scrolled with the clock since the
// scene started; the ground shows the season of the mode.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/SimCommand.h"
#include "support/JsonObjects.h"

namespace haulroad {
namespace {

using Json = nlohmann::json;

using test::componentOf;
using test::findObject;

Json dumpAfter(const std::string& script) {
    app::SimCommand::Options o;
    o.script = "-";
    o.settings = std::filesystem::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
    o.quiet = true;
    o.dump = true;
    std::istringstream in(script);
    std::ostringstream out, err;
    const int code = app::SimCommand(o, app::SimCommand::gameScenes()).run(in, out, err);
    EXPECT_EQ(code, 0) << err.str();
    return code == 0 ? Json::parse(out.str()) : Json();
}

TEST(DressedGameplay, ArrowsWaterAndGroundAtThreeSecondsOfGameTime) {
    // The game scene starts at frame 3 (0.05 s); 177 frames later the clock reads 3 s.
    const Json state = dumpAfter(
        "pref LevelNoSummer int 1\nboot\nuntil-scene MainMenu 20\nset static LevelSelection.DecisionValue 0\n"
        "load GamePlay\nframes 177\n");
    ASSERT_FALSE(state.is_null());
    EXPECT_NEAR(state["time"].get<double>(), 3.0, 1e-6);
    for (const char* strip : {"LevelsMode/Level1/SideArrowsLeft", "LevelsMode/Level1/SideArrowsRight"}) {
        const Json renderer = componentOf(findObject(state["objects"], strip), "Renderer");
        ASSERT_FALSE(renderer.is_null()) << strip;
        EXPECT_EQ(renderer["ownMaterial"]["name"], "road-arrows (copy)") << strip;
        EXPECT_NEAR(renderer["ownMaterial"]["offsets"]["_MainTex"][0].get<double>(), -6, 1e-4) << strip;
        EXPECT_EQ(renderer["ownMaterial"]["offsets"]["_MainTex"][1], 0.0) << strip;
    }
    Json water;
    for (const Json& m : state["materials"]) {
        if (m["name"] == "pond-water") water = m;
    }
    ASSERT_FALSE(water.is_null());
    const double scrolled = 178 / 60.0;  // every frame from the scene's first
    EXPECT_NEAR(water["offsets"]["_MainTex"][0].get<double>(), scrolled, 1e-4);
    EXPECT_NEAR(water["offsets"]["_DetailAlbedoMap"][0].get<double>(), 2 * scrolled, 1e-4);
    const Json ground = componentOf(findObject(state["objects"], "Env/Dressing/Ground"), "Terrain")["splat"];
    EXPECT_EQ(ground["size"], 512);
    EXPECT_EQ(ground["layers"], 4);
    EXPECT_EQ(ground["weights"][1]["max"], 0.0) << "summer: no winter ground left";
    EXPECT_EQ(ground["weights"][0]["max"], 1.0);
}

}  // namespace
}  // namespace haulroad
