/*
 * Builds a session in steps that lean on one another: the settings and folders are settled first,
 * the session is made from them, the game's scenes are registered on its engine, and only then can
 * a chosen level be looked up. Each step that fails ends the opening at once with its reason on
 * the error stream and the malformed status.
 */
#include "present/PlayGame.h"

#include <iostream>

#include "game/LevelOpener.h"
#include "game/SimulatedBackends.h"
#include "platform/services/SettingsError.h"
#include "platform/services/TerminalText.h"
#include "present/PlayStorage.h"

namespace haulroad::present {

PlayGame PlayGame::open(const PlayOptions& options, std::ostream& err, int& exit) {
    PlayGame game;
    Settings settings;
    // Only the loading is guarded; an exception from a later step goes on to the caller.
    try {
        settings = Settings::load(options.settings);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        exit = PlayProgram::kMalformed;
        return game;
    }
    std::string storageProblem;
    const std::optional<std::filesystem::path> storage = storageFolder(options.storage, storageProblem);
    if (!storage) {
        err << "haulroad play: " << storageProblem << '\n';
        exit = PlayProgram::kMalformed;
        return game;
    }
    if (!storageProblem.empty()) err << "haulroad play: " << storageProblem << "; playing on\n";
    // A level opened directly is tried out, not played for progress: it gets a store that goes
    // with the run unless a save is named.
    const bool scratch = options.level && !options.prefs;
    // With --level alone the path is empty and the store is Scratch; with --level and --prefs it
    // is the named path, opened ReadWrite.
    const std::filesystem::path prefsPath =
        scratch ? std::filesystem::path() : options.prefs.value_or(PrefsStore::defaultPath());
    if (scratch) {
        err << "haulroad play: --level plays on a scratch save that goes with the run (--prefs PATH to "
               "play on a save of your own)\n";
    } else {
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be made, or a bare file name
        // with no parent, does not end the opening here.
        std::filesystem::create_directories(prefsPath.parent_path(), ec);
    }

    // Held in a local until every check has passed, so each early return leaves the game's own
    // session null. The settings are moved in and must not be read afterwards.
    auto session = std::make_unique<game::GameSession>(
        std::move(settings), prefsPath, game::SimulatedBackends::maker(),
        scratch ? PrefsStore::Access::Scratch : PrefsStore::Access::ReadWrite);
    // One root for the test whether a music file is there and for the file the sound device opens.
    session->services().device.setStorageRoot(*storage);
    Engine& engine = session->engine();
    // Shows what was logged up to this point; entries that the registering below adds are not
    // printed by this loop.
    for (const JournalEntry& e : engine.journal().entries()) {
        if (e.kind == "log") err << "haulroad: " << printable(e.text) << '\n';
    }
    // Fills the textures and notes in place, and the level check below reads those notes, so it
    // cannot come earlier.
    if (std::vector<std::string> problems = game::registerGame(engine, &game.textures, &game.notes);
        !problems.empty()) {
        printProblems(err, problems);
        exit = PlayProgram::kMalformed;
        return game;
    }
    if (options.level) {
        if (std::string why = game::levelMissing(*options.level, game.notes.levels); !why.empty()) {
            err << "haulroad play: --level " << why << '\n';
            exit = PlayProgram::kMalformed;
            return game;
        }
    }
    game.session = std::move(session);
    exit = PlayProgram::kPassed;
    return game;
}

}  // namespace haulroad::present
