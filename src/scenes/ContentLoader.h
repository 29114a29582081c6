// Loads and checks the content tree: the index content/content.toml, the asset catalogue, the
// scene files and the files they include. Every problem is reported with its file and line; the
// game does not start unless the list is empty. The format is described in docs/content.md.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scenes/Content.h"

namespace haulroad {

/// The scenes the game needs: "Boot", "MainMenu" and "GamePlay".
const std::vector<std::string>& gameSceneNames();

/// The default content root: $HAULROAD_CONTENT_ROOT when set, else the source tree. A root holds
/// content/ (the index, scenes, levels, asset catalogue) and assets/ (the clips).
std::filesystem::path defaultContentRoot();

/// Loads everything under `root` and checks it against the registered types (register them
/// first: registerGameTypes). Every scene in `requiredScenes` must be in the index.
ContentResult loadContent(const std::filesystem::path& root,
                          const std::vector<std::string>& requiredScenes = gameSceneNames());

}  // namespace haulroad
