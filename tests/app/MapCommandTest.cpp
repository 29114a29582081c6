// `haulroad map`: what the picture shows where, and the command's files and exit codes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/MapCommand.h"
#include "app/TempDir.h"
#include "core/GameNames.h"
#include "scenes/LevelRules.h"

namespace haulroad::app {
namespace {

using Colour = std::array<std::uint8_t, 3>;

Footprint box(Vec2 centre, Vec2 half) {
    Footprint f;
    f.centre = centre;
    f.half = half;
    return f;
}

// A straight level along +z: road 6 wide from z = 0 to 60, a wall each side, a pond in the verge,
// a stand at z = 20, a gate at z = 30 and the finish at z = 50.
LevelGeometry straightLevel() {
    LevelGeometry g;
    g.road = {{0, 0}, {0, 60}};
    g.roadWidth = 6;
    g.solids = {box({-6.5f, 30}, {1.5f, 32}), box({6.5f, 30}, {1.5f, 32})};
    g.gates = {box({0, 30}, {3, 0.5f})};
    g.water = {box({3.5f, 40}, {1.5f, 2})};
    MissionPoint stand;
    stand.kind = MissionPoint::Kind::PickupStand;
    stand.area = box({0, 20}, {3, 2});
    stand.at = stand.area.centre;
    MissionPoint finish;
    finish.kind = MissionPoint::Kind::Finish;
    finish.area = box({0, 50}, {3, 3});
    finish.at = finish.area.centre;
    g.points = {stand, finish};
    return g;
}

TEST(LevelMap, PaintsEachThingWhereItIs) {
    const LevelGeometry g = straightLevel();
    const std::vector<Vec2> drive = {{1.5f, 2}, {1.5f, 45}};
    const MapImage img = paintMap(g, false, drive, 4);
    // x from -12 to 12 (the walls and the margin), z from -7 to 67 (the road's ends and the start
    // marker, and the margin): 4 pixels a metre.
    ASSERT_EQ(img.width, 96);
    ASSERT_EQ(img.height, 296);
    auto at = [&](float x, float z) {
        return img.at(static_cast<int>((x + 12) * 4), static_cast<int>((67 - z) * 4));
    };
    struct Case {
        const char* what;
        float x, z;
        Colour colour;
    };
    for (const Case& c :
         {Case{"road", -1.5f, 10, MapColours::kRoad}, Case{"left wall", -6.5f, 10, MapColours::kWall},
          Case{"right wall", 6.5f, 55, MapColours::kWall},
          Case{"ground", -10.5f, 10, MapColours::kSummerGround}, Case{"water", 4, 40, MapColours::kWater},
          Case{"stand", -2, 20, MapColours::kStand}, Case{"gate", -2, 30, MapColours::kGate},
          Case{"drive line", 1.6f, 25, MapColours::kDrive}, Case{"start", 0, 0.3f, MapColours::kStart}}) {
        EXPECT_EQ(at(c.x, c.z), c.colour) << c.what;
    }
    // The finish is chequered: its two colours alternate a metre apart.
    EXPECT_NE(at(-2.5f, 49.5f), at(-1.5f, 49.5f));
    EXPECT_EQ(paintMap(g, true, {}, 4).at(4, 40), MapColours::kWinterGround) << "snow in winter";
}

TEST(LevelMap, ALevelTooLargeForThePictureIsDrawnSmaller) {
    LevelGeometry g = straightLevel();
    g.road = {{0, 0}, {0, 3000}};
    const MapImage img = paintMap(g, false, {}, 4);
    EXPECT_LE(img.height, 4096);
    EXPECT_GT(img.height, 4000);
}

TEST(MapCommand, DrawsEveryShippedLevelAndRefusesOneThatIsNot) {
    TempDir dir("haulroad-map-");
    std::size_t drawn = 0;
    for (const char* mode : {"summer", "winter"}) {
        for (int n = 1; n <= 15; ++n) {
            const std::string level = std::string(mode) + ":" + std::to_string(n);
            const std::filesystem::path file = dir.path() / (std::string(mode) + std::to_string(n) + ".png");
            std::ostringstream out, err;
            ASSERT_EQ(runMap(HAULROAD_SOURCE_DIR, level, file, out, err), 0) << level << ": " << err.str();
            EXPECT_NE(out.str().find(": won in "), std::string::npos) << out.str();
            std::ifstream png(file, std::ios::binary);
            char magic[8] = {};
            png.read(magic, 8);
            EXPECT_EQ(std::string(magic + 1, 3), "PNG") << level;
            ++drawn;
        }
    }
    EXPECT_EQ(drawn, 30u);
    struct Case {
        const char* level;
        const char* says;
    };
    for (const Case& c : {Case{"summer:16", "there is no level summer 16 (15 in LevelsMode)"},
                          Case{"free", "free driving has no level to draw"},
                          Case{"autumn:1", "expected summer:N, winter:N or free"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(runMap(HAULROAD_SOURCE_DIR, c.level, dir.path() / "x.png", out, err), 2) << c.level;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
    }
    std::ostringstream out, err;
    EXPECT_EQ(runMap(HAULROAD_SOURCE_DIR, "summer:1", dir.path() / "no-folder" / "x.png", out, err), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace haulroad::app
