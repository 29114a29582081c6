// `haulroad check --drive [ROOT]`: checks the content as `check` does, then drives every level of
// both modes with the autopilot and prints one line per level: how long it took and how far, or
// how it ended. Exit 0 when every level is won, 1 when one is not, 2 for content problems.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/LevelOpener.h"
#include "scenes/Content.h"

namespace haulroad::app {

struct LevelDrive {
    LevelChoice level;
    DriveResult result;
    std::string notStarted;  // why the level did not open, when it did not
};

/// Opens `level` of `content` in a fresh headless session and drives it.
LevelDrive driveLevel(const Content& content, const LevelChoice& level);

/// The line `check --drive` prints for one level: "summer 3: won in 74.2 s, 812 m" or
/// "winter 5: not won after 31.0 s at (1.5, 120.0): water".
std::string driveLine(const LevelDrive& d);

int runDrive(const std::filesystem::path& root, std::ostream& out, std::ostream& err);

}  // namespace haulroad::app
