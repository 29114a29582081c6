// What every program that runs the game does before its first frame: register the game's types
// and the scenes of the content it finds, and find the deployment settings.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace haulroad {
class Engine;
}

namespace haulroad::game {

/// The image files of the textures the game loaded, by texture name, for a front end that draws.
using TextureFiles = std::map<std::string, std::filesystem::path>;

/// Registers the game's types and the scenes of the content under the content root (the packed
/// content when it is current, else the files). Returns the problems that keep the game from
/// starting, the content root first; empty when the scenes are registered. `textures`, when
/// given, gets the files of the catalogue's textures (each clip carries its own file).
std::vector<std::string> registerGame(Engine& engine, TextureFiles* textures = nullptr);

/// The folder the game reads its content from (content/ and assets/ below it), as registerGame
/// finds it: for a front end's own files beside the content.
std::filesystem::path contentRoot();

/// The settings used when none are named: share/haulroad/config/settings.toml of an installed
/// program (beside its bin folder); else config/settings.toml of the source tree this was built
/// from; when that is gone, config/settings.toml beside the executable's folder (../config).
std::filesystem::path defaultSettingsPath(const std::filesystem::path& executable);

}  // namespace haulroad::game
