// The haulroad command line: `sim` runs a scenario headless, `prefs` looks at and edits a save,
// `play` starts the window program beside this one (so that sim and prefs load no window library).
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "app/DriveCommand.h"
#include "app/MapCommand.h"
#include "app/PrefsTool.h"
#include "app/SimCommand.h"
#include "app/TypesCommand.h"
#include "platform/services/PrefsStore.h"
#include "scenes/ContentLoader.h"

namespace {

using haulroad::app::PrefsTool;
using haulroad::app::SimCommand;

// Bad arguments exit 2, like a malformed script; asking for help is not an error.
int parseFailure(const CLI::App& app, const CLI::ParseError& e) {
    // CLI11 leaves parse by an exception for a help request too, so the error's name tells it from
    // a real mistake. Help goes to standard output, errors to standard error.
    if (e.get_name() == "CallForHelp" || e.get_name() == "CallForAllHelp" ||
        e.get_name() == "CallForVersion") {
        std::cout << app.help();
        return 0;
    }
    std::cerr << "haulroad: " << e.what() << "\nRun 'haulroad --help' for the usage.\n";
    return 2;
}

// The running executable, so that a relocated build can find its settings beside it.
std::filesystem::path executablePath(const char* argv0) {
    // With an error code read_symlink does not throw, so a system without /proc falls through to
    // argv[0]. That may be a bare name without a folder, and may even be null, which gives an
    // empty path.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(argv0 ? argv0 : "") : self;
}

// Replaces this process with haulroad-play from the same folder, handing it every argument after
// "play" untouched. No shell is involved, so no argument is ever interpreted as a command.
int execPlay(const std::filesystem::path& self, int argc, char** argv, int playIndex) {
    // Only the folder of self counts, so the two programs must be installed side by side.
    const std::filesystem::path program = self.parent_path() / "haulroad-play";
    // By convention the first argument is the program itself. For `haulroad play --size 800x600`
    // playIndex is 1, and the list becomes the program's path, --size and 800x600.
    std::vector<std::string> args{program.string()};
    for (int i = playIndex + 1; i < argc; ++i) args.emplace_back(argv[i]);
    // raw points into the strings of args, so args must be complete before this loop and stay
    // unchanged until execv. A later push could move the strings and leave the pointers dangling.
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    // execv finds the end of the list by this null pointer.
    raw.push_back(nullptr);
    // On success execv does not return, so the lines below run only when the start failed, with
    // the reason in errno.
    execv(program.c_str(), raw.data());
    std::cerr << "haulroad play: cannot start " << program.string() << ": " << std::strerror(errno)
              << "\nBuild it with: cmake --build --preset default --target haulroad-play\n";
    return 3;
}

// The version, and the content root every command that reads the game uses, with why that one.
int printVersion() {
    // Asks for the root afresh and prints its origin with it, so a user can see which content a
    // run would take and why.
    const haulroad::ContentRootChoice choice = haulroad::findContentRoot();
    std::cout << "haulroad " << HAULROAD_VERSION << "\ncontent root: " << choice.root.string() << " ("
              << choice.origin << ")\n";
    return 0;
}

}  // namespace

// Handles `play` and `--version` by hand, lets CLI11 parse the rest, then runs the one subcommand
// that was parsed. The result of that command is the exit code of the process.
int main(int argc, char** argv) {
    // `play` takes the window program's own options, so it is handed over before parsing.
    for (int i = 1; i < argc; ++i) {
        // Only leading options are passed over, up to the first plain word or empty argument. So
        // `haulroad sim play` is a sim run with a script named play, while in `haulroad -v play`
        // the window program starts without the -v, since only what follows "play" is handed on.
        const std::string a = argv[i];
        if (a == "play") return execPlay(executablePath(argv[0]), argc, argv, i);
        if (a == "--version") return printVersion();
        if (a.empty() || a[0] != '-') break;  // another subcommand
    }
    CLI::App app{"Haulroad, a truck cargo game: headless scenario runner and save tool"};
    app.footer(
        "Play in a window: haulroad play [--prefs PATH] [--settings PATH] [--size WxH] [--fullscreen]\n"
        "    [--script FILE|-] [--shots DIR] [--level summer:N|winter:N|free] [-v]\n"
        "Print the version and the content root in use: haulroad --version");
    // Exactly one subcommand is required, and the dispatch after parsing relies on it: whatever is
    // not sim, check, map or types must be prefs.
    app.require_subcommand(1);

    // CLI11 keeps references to the variables bound below and fills them during parse, so they
    // must live in this scope until then. An optional path left empty means the option was not
    // given.
    SimCommand::Options sim;
    std::string simPrefs, simSettings, simStorage;
    CLI::App* simCmd =
        app.add_subcommand("sim", "Run a scenario script headless (SCRIPT '-' reads standard input)");
    simCmd->add_option("--prefs", simPrefs, "Prefs store to use and keep (default: a fresh temporary one)");
    simCmd->add_option("--settings", simSettings,
                       "Settings file (default: config/settings.toml of the source tree)");
    simCmd->add_option("--storage", simStorage,
                       "Folder standing for the device's shared storage (default: a fresh empty one)");
    simCmd->add_flag("--dump", sim.dump, "Print the final state as JSON on standard output");
    simCmd->add_flag("-v,--verbose", sim.verbose, "Print every step and journal entry as it happens");
    simCmd->add_flag("-q,--quiet", sim.quiet, "Print no summary at the end");
    simCmd->add_option("SCRIPT", sim.script, "The scenario script")->required();

    std::string checkRoot;
    CLI::App* checkCmd = app.add_subcommand(
        "check", "Load and check a content root without running it; problems as file:line: problem, exit 2");
    // The default root is looked up here for the help text, whichever subcommand is run, and again
    // below when ROOT is left out.
    checkCmd->add_option("ROOT", checkRoot,
                         "The content root, a folder holding content/ and assets/ (default: " +
                             haulroad::defaultContentRoot().string() + ")");
    bool checkDrive = false;
    checkCmd->add_flag(
        "--drive", checkDrive,
        "Then drive every level with the autopilot: one line per level, exit 1 when one is not won");
    std::string checkPack;
    checkCmd->add_option("--write-pack", checkPack,
                         "When there is no problem, write the checked content as a content pack to FILE "
                         "(what a run reads instead of the content files while they are unchanged)");

    std::string mapLevel, mapFile, mapRoot;
    CLI::App* mapCmd = app.add_subcommand(
        "map",
        "Draw a level from above as a PNG: road, walls, water, stands, finish, start, the autopilot's line");
    mapCmd->add_option("LEVEL", mapLevel, "summer:N or winter:N")->required();
    mapCmd->add_option("FILE", mapFile, "The PNG file to write")->required();
    mapCmd->add_option("--root", mapRoot, "The content root (default: the one the game uses)");

    std::string typeName;
    CLI::App* typesCmd = app.add_subcommand(
        "types", "List every class with its fields (type, default, range), operations and statics");
    typesCmd->add_option("NAME", typeName, "Show only the class NAME");

    std::string prefsPath;
    CLI::App* prefsCmd = app.add_subcommand("prefs", "Look at and edit a save");
    prefsCmd->add_option("--prefs", prefsPath,
                         "Prefs store (default: " + haulroad::PrefsStore::defaultPath().string() + ")");
    // As above, exactly one action is needed, so `haulroad prefs` alone is a parse error and
    // cannot reach the tool.
    prefsCmd->require_subcommand(1);
    // Both --json flags and --force write into this one object. That works because a run has a
    // single prefs action.
    PrefsTool::Options toolOptions;
    CLI::App* list = prefsCmd->add_subcommand("list", "Every key, one a line: KEY TYPE VALUE");
    list->add_flag("--json", toolOptions.json, "Print one JSON object: KEY: {type, value}");
    // get, set and delete share these strings for the same reason, and each marks the ones it
    // needs as required.
    std::string key, type, value;
    CLI::App* get = prefsCmd->add_subcommand("get", "Print the value of KEY");
    get->add_option("KEY", key)->required();
    get->add_flag("--json", toolOptions.json, "Print a JSON object: {key, type, value}");
    CLI::App* set = prefsCmd->add_subcommand("set", "Store VALUE as KEY with the type int, float or string");
    set->add_flag("--force", toolOptions.force, "Store a key the game does not know");
    set->add_option("KEY", key)->required();
    set->add_option("TYPE", type, "int, float or string")->required();
    set->add_option("VALUE", value)->required();
    CLI::App* del = prefsCmd->add_subcommand("delete", "Remove KEY");
    del->add_option("KEY", key)->required();
    prefsCmd->add_subcommand("reset", "Remove every key");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parseFailure(app, e);
    }

    if (simCmd->parsed()) {
        // The two paths are set only when given. Otherwise the options keep their initial state,
        // which stands for a fresh temporary store or folder.
        if (!simPrefs.empty()) sim.prefs = simPrefs;
        if (!simStorage.empty()) sim.storage = simStorage;
        // Settings have no such unset state: without --settings the path is worked out from the
        // place of the executable.
        sim.settings = simSettings.empty() ? SimCommand::defaultSettingsPath(executablePath(argv[0]))
                                           : std::filesystem::path(simSettings);
        // The input axes must be there before the scenario starts. When they cannot be had, the
        // collected problems are printed and the run ends with the code of a malformed script,
        // before SimCommand is built.
        std::vector<std::string> axisProblems;
        sim.axes = SimCommand::gameAxes(axisProblems);
        if (!sim.axes) {
            for (const std::string& p : axisProblems) std::cerr << p << '\n';
            return SimCommand::kMalformed;
        }
        return SimCommand(sim, SimCommand::gameScenes()).run(std::cin, std::cout, std::cerr);
    }

    // This test must stand before the plain check, which would otherwise take every parsed `check`
    // and never drive.
    if (checkCmd->parsed() && checkDrive)
        return haulroad::app::runDrive(
            checkRoot.empty() ? haulroad::defaultContentRoot() : std::filesystem::path(checkRoot), std::cout,
            std::cerr);
    if (checkCmd->parsed())
        return haulroad::app::runCheck(
            checkRoot.empty() ? haulroad::defaultContentRoot() : std::filesystem::path(checkRoot), std::cout,
            std::cerr, checkPack);

    if (mapCmd->parsed())
        return haulroad::app::runMap(
            mapRoot.empty() ? haulroad::defaultContentRoot() : std::filesystem::path(mapRoot), mapLevel,
            mapFile, std::cout, std::cerr);

    if (typesCmd->parsed()) return haulroad::app::runTypes(typeName, std::cout, std::cerr);

    // Only prefs can be left at this point. The tool gets the default store unless --prefs named
    // another, and reports through the two streams.
    PrefsTool tool(prefsPath.empty() ? haulroad::PrefsStore::defaultPath() : std::filesystem::path(prefsPath),
                   std::cout, std::cerr, toolOptions);
    if (prefsCmd->got_subcommand("list")) return tool.list();
    if (prefsCmd->got_subcommand("get")) return tool.get(key);
    if (prefsCmd->got_subcommand("set")) return tool.set(key, type, value);
    if (prefsCmd->got_subcommand("delete")) return tool.remove(key);
    // Reset is what remains after the four tests above. A new prefs action needs its own line
    // before this one, or it would end up here and remove every key.
    return tool.reset();
}
