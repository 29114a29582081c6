// Checks what the window tour and the world run (tour.scn, world.scn) drew, by the "world" part of
// each screenshot's layout file (where each model lies on screen, how high its surface is) held
// against the screenshot's pixels: the water of a pond lies below the road, and shows where the
// file says the pond is; the truck's paint lies in the truck's screen box.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

struct Shot {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    json world;

    bool valid() const { return pixels && world.is_object(); }
    // The share of pixels of the box that `match`, and the share of all the image's matching
    // pixels that lie in the box.
    template <class F>
    std::pair<double, double> shares(const json& rect, F match) const {
        const int x0 = std::max(0, static_cast<int>(rect[0].get<double>()));
        const int y0 = std::max(0, static_cast<int>(rect[1].get<double>()));
        const int x1 = std::min(width, static_cast<int>(rect[0].get<double>() + rect[2].get<double>()));
        const int y1 = std::min(height, static_cast<int>(rect[1].get<double>() + rect[3].get<double>()));
        int in = 0, all = 0, box = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * width + x) * 3;
                const bool hit = match(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                all += hit;
                in += hit && inside;
                box += inside;
            }
        }
        return {box ? static_cast<double>(in) / box : 0, all ? static_cast<double>(in) / all : 0};
    }
};

Shot load(const std::string& stem) {
    Shot s;
    int channels = 0;
    s.pixels.reset(stbi_load((stem + ".png").c_str(), &s.width, &s.height, &channels, 3));
    std::ifstream in(stem + ".json");
    const json layout = json::parse(in, nullptr, false);
    if (layout.is_object() && layout.contains("world")) s.world = layout["world"];
    EXPECT_TRUE(s.valid()) << stem << ".png and its layout file with its world were not written";
    return s;
}

// The models the file lists that draw `model`, or (model "") a plain shape with `texture`.
std::vector<json> drawn(const Shot& s, const std::string& model, const std::string& texture = {}) {
    std::vector<json> out;
    for (const json& m : s.world["models"]) {
        if (m["model"] == model && (texture.empty() || m["texture"] == texture)) out.push_back(m);
    }
    return out;
}

bool isWater(float r, float g, float b) {
    return b > 0.45f && b > 1.4f * r && b > 1.1f * g;
}
bool isTruck(float r, float g, float b) {
    return r > 0.35f && r > 2.2f * g && r > 2.2f * b;
}

TEST(WindowWorld, ThePondsWaterLiesBelowTheRoadAndShowsWhereThePondIs) {
    // summer.png looks down the road at the pond beside it, splash.png at the truck gone into it.
    for (const char* stem : {"summer", "splash"}) {
        const Shot shot = load(stem);
        if (!shot.valid()) continue;
        const std::vector<json> ponds = drawn(shot, "pond");
        ASSERT_FALSE(ponds.empty()) << "no pond drawn in " << stem;
        ASSERT_FALSE(shot.world["ground"].empty()) << "no ground drawn in " << stem;
        const std::vector<json> markings = drawn(shot, "", "arrows");
        ASSERT_FALSE(markings.empty()) << "no road markings drawn in " << stem;
        double ground = 1e9, road = 1e9;
        for (const json& g : shot.world["ground"]) ground = std::min(ground, g.get<double>());
        for (const json& m : markings) road = std::min(road, m["top"].get<double>());
        bool seen = false;
        for (const json& pond : ponds) {
            ASSERT_TRUE(pond["paintTop"].is_number()) << "a pond without water in " << stem;
            const double water = pond["paintTop"];
            EXPECT_LT(water, ground - 0.2) << "the water is not below the ground in " << stem;
            EXPECT_LT(water, road - 0.2) << "the water is not below the road in " << stem;
            if (pond["rect"].is_null()) continue;
            seen = true;
            EXPECT_GT(shot.shares(pond["rect"], isWater).first, 0.1)
                << "little water where " << stem << ".json puts the pond";
        }
        EXPECT_TRUE(seen) << "no pond on screen in " << stem;
    }
}

TEST(WindowWorld, TheTrucksPaintLiesInTheTrucksScreenBox) {
    for (const char* stem : {"summer-driving", "summer", "winter", "splash"}) {
        const Shot shot = load(stem);
        if (!shot.valid()) continue;
        const std::vector<json> trucks = drawn(shot, "truck");
        ASSERT_EQ(trucks.size(), 1u) << stem;
        ASSERT_FALSE(trucks[0]["rect"].is_null()) << "the truck is not on screen in " << stem;
        const auto [share, inside] = shot.shares(trucks[0]["rect"], isTruck);
        EXPECT_GT(share, 0.12) << "little paint in the truck's box in " << stem;
        EXPECT_GT(inside, 0.95) << "paint outside the truck's box in " << stem;
    }
}

}  // namespace
