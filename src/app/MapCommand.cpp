// The level map: a software painting of the level's ground plan, written as PNG by stb_image_write.
#include "app/MapCommand.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "app/CheckCommand.h"
#include "app/DriveCommand.h"
#include "core/GameNames.h"
#include "scenes/LevelRules.h"

namespace haulroad::app {
namespace {

using Colour = std::array<std::uint8_t, 3>;
// Cap in pixels on the longer side of the picture: paintMap lowers its scale to keep to it, so the
// rgb buffer stays at about 50 MB (4096 x 4096 x 3 bytes) however large the level is.
constexpr int kMaxSide = 4096;
constexpr float kMargin = 4;  // metres of ground around everything

// A rectangle that grows to hold what is added. It starts inside out, minimum above maximum, so
// the first add sets all four sides. Vec2 has no z, so its y carries the level's z here and
// throughout the painting.
struct Bounds {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void add(Vec2 p, float r = 0) {
        minX = std::min(minX, p.x - r);
        maxX = std::max(maxX, p.x + r);
        minZ = std::min(minZ, p.y - r);
        maxZ = std::max(maxZ, p.y + r);
    }
};

void addFootprint(Bounds& b, const Footprint& f) {
    if (f.circle) {
        b.add(f.centre, f.radius);
        return;
    }
    // The box's extent along x and z once turned by its heading.
    const float c = std::fabs(std::cos(f.yaw)), s = std::fabs(std::sin(f.yaw));
    // Each half side adds its projection on the axis. A box of half size 2 by 1 turned 90 degrees
    // has c = 0 and s = 1, so ex = 1 and ez = 2: its sides swap.
    const float ex = c * f.half.x + s * f.half.y, ez = s * f.half.x + c * f.half.y;
    b.add({f.centre.x - ex, f.centre.y - ez});
    b.add({f.centre.x + ex, f.centre.y + ez});
}

// Distance from `p` to the segment a-b.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // t is the place of the nearest point along a-b, clamped so that points past an end measure to
    // that end. With a = (0, 0), b = (10, 0) and p = (12, 3), t is 1.2, becomes 1, and the
    // distance is that to (10, 0), about 3.6. Two equal ends would divide by zero, so t stays 0
    // there.
    const float t =
        len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

}  // namespace

std::array<std::uint8_t, 3> MapImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    // Pixels lie row by row, three bytes each. This must stay the same formula as in put, inside
    // paintMap.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

MapImage paintMap(const LevelGeometry& level, bool winter, const std::vector<Vec2>& drive,
                  float pixelsPerMetre) {
    Bounds b;
    // The 3 m radius covers the start triangle, which reaches 1.5 m ahead and 1.2 m to each side.
    // It also keeps the bounds valid for a level with nothing else in it, so the division by
    // longest below is never by zero.
    b.add(level.start, 3);
    for (const Vec2& p : level.road) b.add(p, level.roadWidth / 2);
    for (const auto* list : {&level.solids, &level.gates, &level.water})
        for (const Footprint& f : *list) addFootprint(b, f);
    for (const MissionPoint& p : level.points) addFootprint(b, p.area);
    for (const Vec2& p : drive) b.add(p);
    b.minX -= kMargin, b.maxX += kMargin, b.minZ -= kMargin, b.maxZ += kMargin;
    const float longest = std::max(b.maxX - b.minX, b.maxZ - b.minZ);
    // At 4 pixels per metre a level 2000 m long would need 8000 pixels, so the scale drops to 4096
    // / 2000 = 2.048.
    const float scale = std::min(pixelsPerMetre, static_cast<float>(kMaxSide) / longest);

    MapImage img;
    img.width = std::max(1, static_cast<int>(std::ceil((b.maxX - b.minX) * scale)));
    img.height = std::max(1, static_cast<int>(std::ceil((b.maxZ - b.minZ) * scale)));
    img.rgb.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 3, 0);
    // Pixel (x, y) shows the level point at its centre; +z (the driving direction) is up.
    auto toLevel = [&](int x, int y) {
        return Vec2{b.minX + (static_cast<float>(x) + 0.5f) / scale,
                    b.maxZ - (static_cast<float>(y) + 0.5f) / scale};
    };
    // The inverse of toLevel: the centre of pixel 0 comes out as 0.0, so callers must round or
    // floor the result themselves. Row 0 is the largest z, hence the subtraction from maxZ.
    auto toPixel = [&](Vec2 p) {
        return std::array<float, 2>{(p.x - b.minX) * scale - 0.5f, (b.maxZ - p.y) * scale - 0.5f};
    };
    auto put = [&](int x, int y, const Colour& c) {
        // Strokes may brush past the edge, so points outside are dropped here instead of being
        // checked by each caller.
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                               static_cast<std::size_t>(x)) *
                              3;
        img.rgb[i] = c[0], img.rgb[i + 1] = c[1], img.rgb[i + 2] = c[2];
    };

    const float halfRoad = level.roadWidth / 2;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Vec2 p = toLevel(x, y);
            // Each test below overwrites c, so the order of the loops is the layering: road,
            // water, mission points, gates, then solids on top.
            Colour c = winter ? MapColours::kWinterGround : MapColours::kSummerGround;
            // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an
            // empty road.
            for (std::size_t i = 0; i + 1 < level.road.size(); ++i) {
                if (segmentDistance(p, level.road[i], level.road[i + 1]) <= halfRoad) c = MapColours::kRoad;
            }
            for (const Footprint& f : level.water)
                if (f.contains(p)) c = MapColours::kWater;
            for (const MissionPoint& m : level.points) {
                if (!m.area.contains(p)) continue;
                if (m.kind == MissionPoint::Kind::Finish || m.kind == MissionPoint::Kind::EndPoint) {
                    // A chequered finish: one metre squares.
                    const bool dark =
                        (static_cast<int>(std::floor(p.x)) + static_cast<int>(std::floor(p.y))) % 2 == 0;
                    c = dark ? MapColours::kFinish : Colour{255, 255, 255};
                } else {
                    c = m.isStand() ? MapColours::kStand : MapColours::kPickup;
                }
            }
            for (const Footprint& f : level.gates)
                if (f.contains(p)) c = MapColours::kGate;
            for (const Footprint& f : level.solids)
                if (f.contains(p)) c = MapColours::kWall;
            put(x, y, c);
        }
    }

    // The start: a triangle pointing the way the truck faces, 2.5 m long.
    const Vec2 fwd{std::sin(level.startYaw), std::cos(level.startYaw)};
    const Vec2 side{fwd.y, -fwd.x};
    // t runs from the tail, 1 m behind the start, to the tip, 1.5 m ahead, while the width shrinks
    // to nothing. Both loops advance half a pixel at a time so that rounding leaves no holes: at 4
    // pixels per metre the step of t is 0.5 / 10 = 0.05.
    for (float t = 0; t <= 1; t += 0.5f / (2.5f * scale)) {
        const float halfWidth = (1 - t) * 1.2f;
        for (float s = -halfWidth; s <= halfWidth; s += 0.5f / scale) {
            const auto px = toPixel(level.start + fwd * (t * 2.5f - 1.0f) + side * s);
            put(static_cast<int>(std::lround(px[0])), static_cast<int>(std::lround(px[1])),
                MapColours::kStart);
        }
    }
    // The autopilot's line, two pixels wide.
    for (std::size_t i = 0; i + 1 < drive.size(); ++i) {
        const auto a = toPixel(drive[i]), c = toPixel(drive[i + 1]);
        // Two samples per pixel along the longer axis: a move of 10 by 3 pixels takes 20 steps.
        // The minimum of 1 avoids dividing by zero when two path points coincide.
        const float steps = std::max(1.0f, std::max(std::fabs(c[0] - a[0]), std::fabs(c[1] - a[1])) * 2);
        for (float k = 0; k <= steps; ++k) {
            const float x = a[0] + (c[0] - a[0]) * k / steps, y = a[1] + (c[1] - a[1]) * k / steps;
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy)
                    put(static_cast<int>(std::floor(x)) + dx, static_cast<int>(std::floor(y)) + dy,
                        MapColours::kDrive);
        }
    }
    return img;
}

int runMap(const std::filesystem::path& root, const std::string& levelText, const std::filesystem::path& file,
           std::ostream& out, std::ostream& err) {
    std::string why;
    const std::optional<LevelChoice> level = LevelChoice::parse(levelText, why);
    if (!level || level->mode == LevelChoice::Mode::Free) {
        err << "haulroad map: "
            << (level ? "free driving has no level to draw; name summer:N or winter:N" : why) << '\n';
        return 2;
    }
    const ContentResult loaded = checkedContent(root);
    if (!loaded.ok()) return printContentProblems(root, loaded, err);
    const SceneDef* gameplay = loaded.content.scene(scenenames::GamePlay);
    const LevelMode& mode = levelModes()[level->mode == LevelChoice::Mode::Winter ? 1 : 0];
    // A missing gameplay scene yields an empty list, so the check below returns before gameplay is
    // dereferenced.
    const std::vector<int> levels = gameplay ? levelsOf(*gameplay, mode) : std::vector<int>{};
    if (static_cast<std::size_t>(level->number) > levels.size()) {
        err << "haulroad map: there is no level " << level->name() << " (" << levels.size() << " in "
            << mode.container << ")\n";
        return 2;
    }
    const LevelGeometry geometry =
        LevelGeometry::of(*gameplay, levels[static_cast<std::size_t>(level->number - 1)]);
    // The path becomes the line on the map and the outcome goes into the closing message. How the
    // drive ended does not change the exit code.
    const LevelDrive drive = driveLevel(loaded.content, *level);
    const MapImage img = paintMap(geometry, level->mode == LevelChoice::Mode::Winter, drive.result.path);
    // stb returns 0 on failure. The 3 is the number of channels and the last argument the length
    // of a row in bytes, which has no padding.
    if (!stbi_write_png(file.string().c_str(), img.width, img.height, 3, img.rgb.data(), img.width * 3)) {
        err << "haulroad map: cannot write " << file.string() << '\n';
        return 1;
    }
    out << file.string() << ": " << level->name() << ", " << img.width << " x " << img.height << " pixels; "
        << driveLine(drive) << '\n';
    return 0;
}

}  // namespace haulroad::app
