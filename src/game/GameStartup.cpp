// The game's start-up: its types and content scenes, and where its settings are.
#include "game/GameStartup.h"

#include "core/GameNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Texture.h"
#include "scenes/ContentLoader.h"
#include "scenes/ContentPack.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTypes.h"
#include "scenes/LevelRules.h"

namespace haulroad::game {

namespace {

// The levels of each mode in the gameplay scene `gameplay`.
void countLevels(const SceneDef& gameplay, StartupNotes& notes) {
    for (const LevelMode& mode : levelModes()) notes.levels[mode.container] = levelsOf(gameplay, mode).size();
}

// Registers what `run` read, or returns its problems (the root first) and registers nothing.
// `checked`, when given, holds the level rules `run`'s files break, checked before.
std::vector<std::string> registerRun(Engine& engine, const std::filesystem::path& root, RunContent run,
                                     const std::vector<ContentError>* checked, TextureFiles* textures,
                                     StartupNotes* notes) {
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
    if (!run.fromPack) {
        // A level that breaks a rule of `check` still loads: the designer who is trying it out
        // hears of it and plays on. (A pack is made only of content that breaks none.)
        std::vector<ContentError> rules;
        if (!checked) checkLevelRules(loaded.content, rules);
        for (const ContentError& e : checked ? *checked : rules) {
            engine.log(std::string(kContentWarning) + e.text());
            if (notes) notes->warnings.push_back(e.text());
        }
    }
    if (notes) {
        notes->levels.clear();
        if (const SceneDef* gameplay = loaded.content.scene(scenenames::GamePlay)) {
            countLevels(*gameplay, *notes);
        } else {
            for (const ContentPack::PackedScene& s : run.packedScenes) {
                if (s.name != scenenames::GamePlay) continue;
                std::string why;
                if (const std::shared_ptr<const SceneDef> def = s.decode(why)) countLevels(*def, *notes);
            }
        }
    }
    if (textures) {
        textures->clear();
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

}  // namespace

std::vector<std::string> registerGame(Engine& engine, TextureFiles* textures, StartupNotes* notes) {
    registerGameTypes();
    const ContentRootChoice choice = findContentRoot();
    return registerRun(engine, choice.root, loadRunContent(choice), nullptr, textures, notes);
}

struct LoadedGame {
    std::filesystem::path root;
    RunContent run;
    std::vector<ContentError> rules;  // the level rules the files break
};

std::shared_ptr<const LoadedGame> loadGame() {
    registerGameTypes();
    const ContentRootChoice choice = findContentRoot();
    auto game = std::make_shared<LoadedGame>();
    game->root = choice.root;
    game->run = loadRunContent(choice);
    if (game->run.loaded.errors.empty() && !game->run.fromPack)
        checkLevelRules(game->run.loaded.content, game->rules);
    return game;
}

std::vector<std::string> registerGame(Engine& engine, const LoadedGame& game, TextureFiles* textures,
                                      StartupNotes* notes) {
    registerGameTypes();
    return registerRun(engine, game.root, game.run, &game.rules, textures, notes);
}

std::vector<std::string> reloadGameContent(Engine& engine, TextureFiles* textures, StartupNotes* notes) {
    registerGameTypes();
    const std::filesystem::path root = findContentRoot().root;
    RunContent run;
    run.loaded = loadContent(root);
    return registerRun(engine, root, std::move(run), nullptr, textures, notes);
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
