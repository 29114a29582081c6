// All game content, loaded and checked once at start-up: the scenes by name and the assets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scenes/AssetCatalogue.h"
#include "scenes/ContentError.h"
#include "scenes/SceneDef.h"
#include "scenes/SourceFile.h"

namespace haulroad {

struct Content {
    std::filesystem::path root;
    std::string firstScene;  // the scene the game starts in
    AssetCatalogue assets;
    std::string catalogueFile;  // the catalogue's file, relative to the root
    std::vector<SceneDef> scenes;
    /// Every file the content was read from (index, catalogue, scenes, includes), in reading order.
    std::vector<SourceFile> sources;

    /// The scene of that name, or nullptr.
    const SceneDef* scene(const std::string& name) const {
        for (const auto& s : scenes) {
            if (s.name == name) return &s;
        }
        return nullptr;
    }
};

/// What loadContent gives: the content when `errors` is empty, otherwise every problem found.
struct ContentResult {
    Content content;
    std::vector<ContentError> errors;
    bool ok() const { return errors.empty(); }
};

}  // namespace haulroad
