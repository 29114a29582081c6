// Reads one scene: its file and every file it includes, in order, into a scene definition whose
// references are resolved and whose checks have run. Problems go to the shared error list.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/AssetCatalogue.h"
#include "scenes/ContentError.h"
#include "scenes/ObjectReader.h"
#include "scenes/ReferenceTable.h"
#include "scenes/SceneDef.h"
#include "scenes/SourceFile.h"

namespace haulroad {

/// The folder of the content root that scene, include and catalogue names are relative to.
inline constexpr std::string_view kContentFolder = "content/";
/// The table of an included file that describes the object it is included under (a level's road
/// and time limit): its keys are the fields of a LevelLayout put on that object.
inline constexpr std::string_view kLevelKey = "level";

class SceneFileReader {
  public:
    /// Every file read (scenes and includes) is added to `sources` when given.
    SceneFileReader(std::filesystem::path root, const AssetCatalogue& assets,
                    std::vector<ContentError>& errors, std::vector<SourceFile>* sources = nullptr)
        : root_(std::move(root)), errors_(errors), sources_(sources), objects_(assets, references_, errors) {}

    /// The scene `name` from the file `rel` (relative to the content root).
    SceneDef read(const std::string& name, const std::string& rel);

  private:
    void error(const std::string& file, int line, std::string message) {
        errors_.push_back({file, line, std::move(message)});
    }
    // Reads the [[object]] tables of `rel`, placed under object `base` (-1: the scene root).
    // False when the file could not be read at all.
    bool readFile(const std::string& rel, int base);
    void readInclude(const std::string& file, const toml::node& include, int base);
    void readLevelTable(const std::string& rel, const toml::node& node, int base);

    std::filesystem::path root_;
    std::vector<ContentError>& errors_;
    std::vector<SourceFile>* sources_;
    ReferenceTable references_;
    ObjectReader objects_;
    SceneDef scene_;
    std::vector<std::string> includeStack_;
};

}  // namespace haulroad
