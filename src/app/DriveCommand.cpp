/*
 * Drives the levels of both modes with an autopilot, each in a session of its own, and turns the
 * outcomes into printed lines and an exit code. Content is checked first, and problems there end
 * the run before a level is opened. A level that cannot be opened yields a line with the reason
 * and counts as not won, yet the levels after it are still driven.
 */
#include "app/DriveCommand.h"

#include <cstdio>

#include "app/CheckCommand.h"
#include "core/GameNames.h"
#include "game/SimulatedBackends.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelRules.h"

namespace haulroad::app {
namespace {

std::string oneDecimal(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    return buf;
}

}  // namespace

LevelDrive driveLevel(const Content& content, const LevelChoice& level) {
    LevelDrive d{level, {}, {}};
    const SceneDef* gameplay = content.scene(scenenames::GamePlay);
    const auto& modes = levelModes();
    // Index 1 has to be the entry that runDrive recognises by its container name, or a winter
    // number would be looked up among the summer levels.
    const LevelMode& mode = modes[level.mode == LevelChoice::Mode::Winter ? 1 : 0];
    const std::vector<int> levels = gameplay ? levelsOf(*gameplay, mode) : std::vector<int>{};
    // Numbers start at 1. A missing gameplay scene leaves the list empty, so the test holds for
    // whatever number was given and gameplay is not dereferenced below when it is null.
    if (level.mode == LevelChoice::Mode::Free || level.number < 1 ||
        static_cast<std::size_t>(level.number) > levels.size()) {
        d.notStarted =
            "there is no such level (" + std::to_string(levels.size()) + " in " + mode.container + ")";
        return d;
    }
    const int root = levels[static_cast<std::size_t>(level.number - 1)];
    GameSession session(Settings::defaults(), {}, game::SimulatedBackends::maker(),
                        PrefsStore::Access::Scratch);
    registerGameScenes(session.engine(), content);
    if (std::string why = openLevel(session, level); !why.empty()) {
        d.notStarted = why;
        return d;
    }
    const LevelGeometry geometry = LevelGeometry::of(*gameplay, root);
    float yaw = 0;
    const Vec2 origin = levelPosition(*gameplay, root, -1, &yaw);
    d.result = Autopilot(session, geometry, origin, yaw).drive();
    return d;
}

std::string driveLine(const LevelDrive& d) {
    const std::string name = d.level.name() + ": ";
    // Tested first, because result still holds its defaults when the drive never began.
    if (!d.notStarted.empty()) return name + "not started: " + d.notStarted;
    const DriveResult& r = d.result;
    if (r.won)
        return name + "won in " + oneDecimal(r.seconds) + " s, " +
               std::to_string(static_cast<long>(std::lround(r.metres))) + " m";
    return name + "not won after " + oneDecimal(r.seconds) + " s at (" + oneDecimal(r.at.x) + ", " +
           oneDecimal(r.at.y) + "): " + r.why;
}

int runDrive(const std::filesystem::path& root, std::ostream& out, std::ostream& err) {
    const ContentResult loaded = checkedContent(root);
    if (!loaded.ok()) return printContentProblems(root, loaded, err);
    const SceneDef* gameplay = loaded.content.scene(scenenames::GamePlay);
    bool allWon = true;
    for (const LevelMode& mode : levelModes()) {
        const std::size_t count = gameplay ? levelsOf(*gameplay, mode).size() : 0;
        const LevelChoice::Mode m = std::string_view(mode.container) == "TimeLapMode"
                                        ? LevelChoice::Mode::Winter
                                        : LevelChoice::Mode::Summer;
        for (std::size_t k = 1; k <= count; ++k) {
            const LevelDrive d = driveLevel(loaded.content, {m, static_cast<std::int32_t>(k)});
            // The level has already been driven here, so the short circuit skips only the test,
            // and one lost level keeps the flag false to the end.
            allWon = allWon && d.notStarted.empty() && d.result.won;
            out << driveLine(d) << '\n' << std::flush;
        }
    }
    return allWon ? 0 : 1;
}

}  // namespace haulroad::app
