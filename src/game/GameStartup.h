// What every program that runs the game does before its first frame: register the game's types
// and the scenes of the content it finds, and find the deployment settings.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haulroad {
class Engine;
}

namespace haulroad::game {

/// The image files of the textures the game loaded, by texture name, for a front end that draws.
using TextureFiles = std::map<std::string, std::filesystem::path>;

/// How the journal's `log` line of a level rule that the content breaks begins; the rest is the
/// problem as `haulroad check` prints it ("content/levels/summer-03.toml:41: LevelsMode/Level3: ...").
inline constexpr std::string_view kContentWarning = "content warning: ";

/// What a start-up learnt of the content beside its problems, for a front end that tells it.
struct StartupNotes {
    /// Each level rule the content breaks, as `haulroad check` prints it: the game runs on, and
    /// each is also a journal `log` line starting with kContentWarning.
    std::vector<std::string> warnings;
    /// The levels of each mode, by the container that holds them ("LevelsMode" 15, ...).
    std::map<std::string, std::size_t> levels;
};

/// Registers the game's types and the scenes of the content under the content root (the packed
/// content when it is current, else the files). Returns the problems that keep the game from
/// starting, the content root first; empty when the scenes are registered. `textures`, when
/// given, gets the files of the catalogue's textures (each clip carries its own file). The level
/// rules of `haulroad check` are warnings here (a packed content has none: a pack is made only of
/// content without problems); `notes`, when given, gets them and the levels of each mode.
std::vector<std::string> registerGame(Engine& engine, TextureFiles* textures = nullptr,
                                      StartupNotes* notes = nullptr);

/// The content registerGame reads and checks, read once for a program that starts the game many
/// times in one process (the fuzzer of scenario runs), which would otherwise read and check the
/// same files at every start. registerGame(engine, *loadGame()) does what registerGame(engine)
/// does, each time with a copy of what was read.
struct LoadedGame;
std::shared_ptr<const LoadedGame> loadGame();
std::vector<std::string> registerGame(Engine& engine, const LoadedGame& game,
                                      TextureFiles* textures = nullptr, StartupNotes* notes = nullptr);

/// Reads the content files again (never the pack: a designer has just edited them) and, when they
/// have no problems, registers their scenes in place of the ones the engine has, so the next load
/// of a scene builds what the files say now. Returns the problems, the content root first, and
/// leaves the engine's scenes as they were when there is any. `textures` and `notes` as above.
std::vector<std::string> reloadGameContent(Engine& engine, TextureFiles* textures = nullptr,
                                           StartupNotes* notes = nullptr);

/// The folder the game reads its content from (content/ and assets/ below it), as registerGame
/// finds it: for a front end's own files beside the content.
std::filesystem::path contentRoot();

/// The settings used when none are named: share/haulroad/config/settings.toml of an installed
/// program (beside its bin folder); else config/settings.toml of the source tree this was built
/// from; when that is gone, config/settings.toml beside the executable's folder (../config).
std::filesystem::path defaultSettingsPath(const std::filesystem::path& executable);

}  // namespace haulroad::game
