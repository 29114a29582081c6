// Scene files and their includes.
#include "scenes/SceneFileReader.h"

#include <algorithm>

#include "core/LevelLayout.h"
#include "platform/services/ClosestMatch.h"
#include "scenes/FileSuggestion.h"
#include "scenes/SceneChecks.h"
#include "scenes/TomlFile.h"

namespace haulroad {
// The order matters: references can be resolved only when every include has added its objects, and
// checkScene uses the binding targets as indices into the scene, so it must come after resolveAll.
SceneDef SceneFileReader::read(const std::string& name, const std::string& rel) {
    scene_ = SceneDef{};
    scene_.name = name;
    scene_.file = rel;
    references_.clear();
    readFile(rel, -1);
    references_.resolveAll(scene_, errors_);
    checkScene(scene_, errors_);
    // This leaves scene_ moved from; the next read starts by assigning a fresh one.
    return std::move(scene_);
}

// Returns false only when the file is part of an include cycle or does not parse. Problems in its
// keys or objects are added to the errors, and the result is still true.
bool SceneFileReader::readFile(const std::string& rel, int base) {
    // The stack holds only the files being read now, so two objects may include the same file one
    // after the other. If A includes B and B includes A, the stack is A, B and the message names
    // B.
    if (std::find(includeStack_.begin(), includeStack_.end(), rel) != includeStack_.end()) {
        error(rel, 0, "the file includes itself (through " + includeStack_.back() + ")");
        return false;
    }
    auto doc = TomlFile::parse(root_, rel, errors_, sources_);
    if (!doc) return false;
    includeStack_.push_back(rel);
    for (auto&& [key, node] : *doc) {
        if (key.str() == "object") continue;
        if (key.str() == kLevelKey && base >= 0) {
            readLevelTable(rel, node, base);
            continue;
        }
        error(rel, TomlFile::line(node),
              "unknown key '" + std::string(key.str()) +
                  (base >= 0 ? "' (an included file holds [[object]] tables and a [level] table)"
                             : "' (a scene file holds [[object]] tables)") +
                  didYouMean(key.str(), base >= 0 ? std::vector<std::string>{"object", std::string(kLevelKey)}
                                                  : std::vector<std::string>{"object"}));
    }
    if (const toml::node* objs = doc->get("object")) {
        const toml::array* arr = objs->as_array();
        if (!arr || !arr->is_array_of_tables()) {
            error(rel, TomlFile::line(*objs), "'object' must be an array of tables ([[object]])");
        } else {
            for (const toml::node& o : *arr) {
                const toml::table& t = *o.as_table();
                auto d = objects_.read(scene_, rel, base, t);
                // An object that cannot be placed is dropped together with its include, which
                // would have no object to hang from.
                if (!d) continue;
                const int index = static_cast<int>(scene_.objects.size());
                const int parent = d->parent;
                scene_.objects.push_back(std::move(*d));
                if (parent < 0) {
                    scene_.roots.push_back(index);
                } else {
                    // Reached through the index, since pushing objects may move the whole vector.
                    scene_.objects[static_cast<std::size_t>(parent)].children.push_back(index);
                }
                // Read only once the object is stored and linked, because the included file's
                // objects take its index as their base. They join the scene before this file's
                // next object.
                if (const toml::node* inc = t.get("include")) readInclude(rel, *inc, index);
            }
        }
    }
    includeStack_.pop_back();
    return true;
}

void SceneFileReader::readLevelTable(const std::string& rel, const toml::node& node, int base) {
    const toml::table* t = node.as_table();
    if (!t) {
        error(rel, TomlFile::line(node), "'level' must be a table ([level]) of LevelLayout fields");
        return;
    }
    // base is an object already in the scene: readFile calls this only when base is 0 or more.
    auto def = objects_.readFieldsOf(LevelLayout::kTypeName, rel, base, *t);
    if (!def) return;
    auto& components = scene_.objects[static_cast<std::size_t>(base)].components;
    for (const ComponentDef& c : components) {
        // The object's own components were read before its include, so a LevelLayout written there
        // counts as the first. The one from the [level] table is then reported and not added.
        if (c.type == def->type) {
            error(rel, TomlFile::line(node),
                  "a second LevelLayout for '" + scene_.pathOf(base) + "' (the first at " + c.pos.file + ":" +
                      std::to_string(c.pos.line) + ")");
            return;
        }
    }
    components.push_back(std::move(*def));
}

void SceneFileReader::readInclude(const std::string& file, const toml::node& include, int base) {
    auto rel = include.value<std::string>();
    if (!rel) {
        error(file, TomlFile::line(include), "'include' must name a file (relative to content/)");
        return;
    }
    const std::string path = std::string(kContentFolder) + *rel;
    // The number of errors so far is also the index of the first one this include may add, which
    // is looked at below.
    const std::size_t before = errors_.size();
    const bool read = readFile(path, base);
    // The object stays in the scene even when its include fails; the list records which ones lack
    // their included content.
    if (!read) scene_.unreadIncludes.push_back(base);
    // A missing include is reported where it is included, too, with the file meant.
    if (errors_.size() > before && errors_[before].file == path && errors_[before].line == 0)
        error(file, TomlFile::line(include),
              "cannot include '" + *rel + "'" + nearbyFile(root_ / kContentFolder, *rel));
}

}  // namespace haulroad
