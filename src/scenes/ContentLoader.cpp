// The content index: content/content.toml names the asset catalogue, the scenes and the first
// scene; each scene is read by SceneFileReader, then every scene is test-built.
#include "scenes/ContentLoader.h"

#include <cstdlib>

#include "core/GameNames.h"
#include "platform/services/ClosestMatch.h"
#include "scenes/SceneFileReader.h"
#include "scenes/SceneInstantiator.h"
#include "scenes/TomlFile.h"

namespace haulroad {
namespace {

// Gathers every problem it can in one pass instead of stopping at the first; only an index that
// cannot be parsed ends the load early. Loading runs in a fixed order: the index, then the
// catalogue, which the scene reader is given, then the scenes, and then the checks that look
// scenes up by name. Test-building comes last and needs an error list that is still empty. The
// root is chosen separately, so a caller can pass loadContent any folder.
const std::string kIndexFile = "content/content.toml";

}  // namespace

const std::vector<std::string>& gameSceneNames() {
    static const std::vector<std::string> names = {scenenames::Boot, scenenames::MainMenu,
                                                   scenenames::GamePlay};
    return names;
}

// Works on the path's text alone: the first parent_path drops the program's name and the second
// its folder, so /usr/bin/haulroad gives /usr/share/haulroad.
std::filesystem::path installedRoot(const std::filesystem::path& executable) {
    return executable.parent_path().parent_path() / "share" / "haulroad";
}

std::filesystem::path runningExecutable() {
    std::error_code ec;
    // With `ec` a failed read gives an empty path instead of throwing, and findContentRoot then
    // skips the installed layout.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

ContentRootChoice findContentRoot() {
    // A variable set to nothing counts as unset. Any other value is taken without looking for an
    // index there, so a wrong folder shows up only when loadContent parses it.
    if (const char* env = std::getenv("HAULROAD_CONTENT_ROOT"); env && *env)
        return {env, "HAULROAD_CONTENT_ROOT"};
    if (const std::filesystem::path self = runningExecutable(); !self.empty()) {
        std::error_code ec;
        const std::filesystem::path installed = installedRoot(self);
        if (std::filesystem::is_regular_file(installed / kIndexFile, ec)) return {installed, "installed"};
    }
    return {HAULROAD_SOURCE_DIR, "source tree"};
}

std::filesystem::path defaultContentRoot() {
    return findContentRoot().root;
}

ContentResult loadContent(const std::filesystem::path& root, const std::vector<std::string>& requiredScenes) {
    ContentResult result;
    Content& content = result.content;
    std::vector<ContentError>& errors = result.errors;
    content.root = root;

    auto index = TomlFile::parse(root, kIndexFile, errors, &content.sources);
    if (!index) return result;
    for (auto&& [key, node] : *index) {
        const std::string k(key.str());
        if (k != "first" && k != "assets" && k != "scenes")
            errors.push_back({kIndexFile, TomlFile::line(node),
                              "unknown key '" + k + "' (expected first, assets, scenes)" +
                                  didYouMean(k, std::vector<std::string>{"first", "assets", "scenes"})});
    }
    // value() is empty for a missing key and for one that is not a string, so both end in the same
    // message, without a line.
    if (auto assets = (*index)["assets"].value<std::string>()) {
        content.catalogueFile = std::string(kContentFolder) + *assets;
        content.assets.load(root, content.catalogueFile, errors, &content.sources);
    } else {
        errors.push_back({kIndexFile, 0, "'assets' must name the asset catalogue (relative to content/)"});
    }

    SceneFileReader reader(root, content.assets, errors, &content.sources);
    if (const toml::table* scenes = (*index)["scenes"].as_table()) {
        for (auto&& [name, file] : *scenes) {
            auto rel = file.value<std::string>();
            if (!rel) {
                errors.push_back({kIndexFile, TomlFile::line(file),
                                  "scene '" + std::string(name.str()) + "' must name its file"});
                continue;
            }
            // A scene is kept even when its reading added errors, so the name checks below don't
            // also report it as missing.
            content.scenes.push_back(
                reader.read(std::string(name.str()), std::string(kContentFolder) + *rel));
        }
    } else {
        errors.push_back({kIndexFile, 0, "'scenes' must be a table of name = \"file\""});
    }

    if (const toml::node* first = index->get("first")) {
        // A 'first' that is not a string becomes an empty name and goes through the same lookup.
        content.firstScene = first->value<std::string>().value_or("");
        if (!content.scene(content.firstScene))
            errors.push_back({kIndexFile, TomlFile::line(*first),
                              "the first scene '" + content.firstScene + "' is not in [scenes]"});
    } else {
        errors.push_back({kIndexFile, 0, "'first' must name the scene the game starts in"});
    }
    for (const auto& name : requiredScenes) {
        if (!content.scene(name))
            errors.push_back({kIndexFile, 0, "the game needs the scene '" + name + "'"});
    }

    // Field values the types themselves refuse (a reference to an object without the component
    // the field wants, a list item of the wrong kind) show up only when the scene is built.
    if (errors.empty()) {
        // The list is tested once, before the loop, so a scene that fails does not keep the later
        // ones from being checked.
        for (const auto& s : content.scenes) SceneInstantiator::check(s, errors);
    }
    return result;
}

}  // namespace haulroad
