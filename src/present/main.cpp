// haulroad-play, the window program behind `haulroad play`. It is a program of its own so that the
// headless commands never load a window, OpenGL or UI library.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "game/GameStartup.h"
#include "platform/services/PrefsStore.h"
#include "present/PlayProgram.h"
#include "present/PlayStorage.h"

// Collects the command line into PlayOptions, rejects bad or conflicting choices, and only then
// builds the PlayProgram, so a malformed call ends before the game is set up. The checks run in
// order and the first failure is the one reported. Otherwise the exit code is what run returns.
int main(int argc, char** argv) {
    using haulroad::present::PlayOptions;
    using haulroad::present::PlayProgram;
    CLI::App app{"Haulroad in a window: arrow keys or WASD drive, Escape pauses, F3 shows frame times"};
    app.name("haulroad play");
    // CLI11 keeps references to these variables and fills them during parse, so each must stay
    // alive until then. An empty string afterwards means the option was not given.
    std::string prefs, settings, size, script;
    PlayOptions options;
    app.add_option("--prefs", prefs,
                   "Prefs store (default: " + haulroad::PrefsStore::defaultPath().string() + ")");
    app.add_option("--settings", settings,
                   "Settings file (default: config/settings.toml of the source tree)");
    app.add_option("--size", size, "Window size WIDTHxHEIGHT (default 1280x720)");
    app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    app.add_option("--script", script, "Run a scenario script in the window (with `screenshot FILE.png`)");
    std::string shots, storage;
    app.add_option("--storage", storage,
                   "Folder standing for the device's storage, as for sim (default: " +
                       haulroad::present::defaultStorageFolder().string() + ")");
    app.add_option("--shots", shots, "Folder for a script's screenshots (default: the current folder)");
    app.add_flag("-v,--verbose", options.verbose, "Say which OpenGL driver draws");
    std::string soundLog;
    app.add_option("--sound-log", soundLog, "Write each sound the window is asked to play to this file");
    std::string record;
    app.add_option("--record", record,
                   "Write the session as a scenario FILE.scn that `haulroad sim FILE.scn` replays");
    std::string level;
    app.add_option("--level", level,
                   "Start in a level, whatever is unlocked: summer:N, winter:N or free (on a scratch save "
                   "unless --prefs is given); F5 reads the content again and starts it again");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as a ParseError. The exit call prints the help or the
        // error and returns 0 for help, which is passed on; other codes become kMalformed.
        return app.exit(e) == 0 ? 0 : PlayProgram::kMalformed;
    }
    if (!size.empty()) {
        std::string error;
        // Width and height are written straight into the options; without --size they keep their
        // defaults.
        if (!haulroad::present::parseWindowSize(size, options.width, options.height, error)) {
            std::cerr << "haulroad play: " << error << '\n';
            return PlayProgram::kMalformed;
        }
    }
    if (!level.empty()) {
        std::string why;
        // The parsed level is empty when the text names none, and the reason is then in `why`.
        options.level = haulroad::game::LevelChoice::parse(level, why);
        if (!options.level) {
            std::cerr << "haulroad play: --level: " << why << '\n';
            return PlayProgram::kMalformed;
        }
        // Both options decide how the game starts, so the pair is refused rather than one silently
        // winning.
        if (!script.empty()) {
            std::cerr << "haulroad play: --level and --script both say how the game starts; a script "
                         "opens a level with its step `level summer N`\n";
            return PlayProgram::kMalformed;
        }
    }
    // A recording has to be replayable from the menu, so it cannot be combined with --level; it
    // may go together with --script.
    if (!record.empty()) {
        if (!level.empty()) {
            std::cerr << "haulroad play: --record records a session from its start in the menu; open the "
                         "level there (a replay cannot start a level the way --level does)\n";
            return PlayProgram::kMalformed;
        }
        options.record = record;
    }
    // Only options that were given are copied, leaving the others at the values PlayOptions starts
    // with.
    if (!prefs.empty()) options.prefs = prefs;
    if (!script.empty()) options.script = script;
    if (!shots.empty()) options.shots = shots;
    if (!soundLog.empty()) options.soundLog = soundLog;
    if (!storage.empty()) options.storage = storage;
    // The error code overload keeps a failed lookup from throwing. The link gives the executable's
    // real path however it was called; if it cannot be read, argv[0] is used to find the default
    // settings.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    options.settings = settings.empty() ? haulroad::game::defaultSettingsPath(ec ? argv[0] : self)
                                        : std::filesystem::path(settings);
    return PlayProgram(std::move(options)).run(std::cout, std::cerr);
}
