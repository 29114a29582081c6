// `haulroad map summer:N | winter:N FILE.png`: a picture of a level from above, for designers and
// for docs: the road, the walls, the water, the stands, the finish, the start and the line the
// autopilot drives. Exit 0 when written, 1 when the file cannot be written, 2 for a level that
// does not exist or content with problems.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/LevelGeometry.h"

namespace haulroad::app {

/// An RGB picture, rows from the top (the far end of the level) down.
struct MapImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    /// The colour at (x, y), or {0, 0, 0} outside.
    std::array<std::uint8_t, 3> at(int x, int y) const;
};

/// What the map shows of each thing, in the order it is painted (later ones on top).
struct MapColours {
    static constexpr std::array<std::uint8_t, 3> kSummerGround{96, 150, 70}, kWinterGround{222, 228, 236},
        kRoad{112, 112, 118}, kWall{92, 64, 44}, kGate{196, 150, 84}, kWater{58, 118, 204},
        kStand{242, 196, 40}, kFinish{40, 196, 92}, kPickup{240, 132, 36}, kStart{255, 255, 255},
        kDrive{222, 30, 30};
};

/// Paints `level` at `pixelsPerMetre` (fewer when the level is too large for 4096 pixels a side)
/// with `drive` (the autopilot's path, in the level's frame) over it.
MapImage paintMap(const LevelGeometry& level, bool winter, const std::vector<Vec2>& drive,
                  float pixelsPerMetre = 4);

/// `level` is "summer:N" or "winter:N".
int runMap(const std::filesystem::path& root, const std::string& level, const std::filesystem::path& file,
           std::ostream& out, std::ostream& err);

}  // namespace haulroad::app
