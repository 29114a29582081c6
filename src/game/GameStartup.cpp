// The game's start-up: its types and content scenes, and where its settings are.
#include "game/GameStartup.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Texture.h"
#include "scenes/ContentLoader.h"
#include "scenes/ContentPack.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTypes.h"

namespace haulroad::game {

std::vector<std::string> registerGame(Engine& engine, TextureFiles* textures) {
    registerGameTypes();
    const ContentRootChoice choice = findContentRoot();
    const std::filesystem::path& root = choice.root;
    RunContent run = loadRunContent(choice);
    // A pack that is there but not current is no fault of the run (the files are read
    // instead); the journal says why, and --verbose shows it.
    if (!run.packNote.empty()) engine.log(run.packNote);
    ContentResult& loaded = run.loaded;
    std::vector<std::string> problems;
    // The files are named relative to the root, so the root comes first: which tree is broken.
    if (!loaded.errors.empty()) {
        problems.push_back("content root " + root.string() + ": " + std::to_string(loaded.errors.size()) +
                           (loaded.errors.size() == 1 ? " problem" : " problems"));
    }
    for (const ContentError& e : loaded.errors) problems.push_back(e.text());
    if (!problems.empty()) return problems;
    if (textures) {
        for (const auto& [name, asset] : loaded.content.assets.all()) {
            if (dynamic_cast<const Texture*>(asset.get()) && !asset->file().empty())
                (*textures)[name] = asset->file();
        }
    }
    if (run.fromPack)
        registerGameScenes(engine, loaded.content.firstScene, std::move(run.packedScenes));
    else
        registerGameScenes(engine, std::move(loaded.content));
    return problems;
}

std::filesystem::path contentRoot() {
    return findContentRoot().root;
}

std::filesystem::path defaultSettingsPath(const std::filesystem::path& executable) {
    const std::filesystem::path source =
        std::filesystem::path(HAULROAD_SOURCE_DIR) / "config" / "settings.toml";
    std::error_code ec;
    // An installed program keeps to its own settings even while the tree it was built from is there.
    if (!executable.empty()) {
        const std::filesystem::path installed = installedRoot(executable) / "config" / "settings.toml";
        if (std::filesystem::is_regular_file(installed, ec)) return installed;
    }
    if (std::filesystem::is_regular_file(source, ec) || executable.empty()) return source;
    return executable.parent_path() / ".." / "config" / "settings.toml";
}

}  // namespace haulroad::game
