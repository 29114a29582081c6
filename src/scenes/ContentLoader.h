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

/// Where the program takes its content from, and why there.
struct ContentRootChoice {
    std::filesystem::path root;
    /// "HAULROAD_CONTENT_ROOT", "installed" or "source tree".
    std::string origin;
};

/// The default content root. A root holds content/ (the index, scenes, levels, asset catalogue)
/// and assets/ (the clips). In order: $HAULROAD_CONTENT_ROOT when set (an override always wins);
/// else share/haulroad beside the program's own folder (the installed layout, PREFIX/bin and
/// PREFIX/share/haulroad) when it holds a content index; else the source tree the program was
/// built from.
ContentRootChoice findContentRoot();
std::filesystem::path defaultContentRoot();

/// share/haulroad of the installed layout around `executable` (PREFIX/bin/haulroad), whether or
/// not it exists.
std::filesystem::path installedRoot(const std::filesystem::path& executable);
/// The running program's own file.
std::filesystem::path runningExecutable();

/// Loads everything under `root` and checks it against the registered types (register them
/// first: registerGameTypes). Every scene in `requiredScenes` must be in the index.
ContentResult loadContent(const std::filesystem::path& root,
                          const std::vector<std::string>& requiredScenes = gameSceneNames());

}  // namespace haulroad
