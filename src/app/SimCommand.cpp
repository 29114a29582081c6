// The sim command. Everything that could stop the run (the script, the settings, the content) is
// checked before the first step, so a malformed run changes nothing.
#include "app/SimCommand.h"

#include <iostream>
#include <sstream>
#include "platform/services/InputFile.h"

#include "app/RunSummary.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/StateDump.h"
#include "app/TempDir.h"
#include "app/TerminalText.h"
#include "game/GameSession.h"
#include "game/GameStartup.h"
#include "game/SimulatedBackends.h"
#include "platform/services/SettingsError.h"
#include "scenes/ContentLoader.h"
#include "scenes/InputAxes.h"

namespace haulroad::app {

SimCommand::SceneSetup SimCommand::gameScenes() {
    return [](Engine& engine) { return game::registerGame(engine); };
}

std::optional<std::vector<std::string>> SimCommand::gameAxes(std::vector<std::string>& problems) {
    const std::filesystem::path root = findContentRoot().root;
    std::vector<ContentError> errors;
    const InputAxes axes = InputAxes::load(root, errors);
    if (errors.empty()) return axes.names();
    problems.push_back("content root " + root.string() + ": " + std::to_string(errors.size()) +
                       (errors.size() == 1 ? " problem" : " problems"));
    for (const ContentError& e : errors) problems.push_back(e.text());
    return std::nullopt;
}

std::filesystem::path SimCommand::defaultSettingsPath(const std::filesystem::path& executable) {
    return game::defaultSettingsPath(executable);
}

bool SimCommand::readScript(std::istream& in, std::string& text, std::ostream& err) const {
    const std::string why = options_.script == "-"
                                ? InputFile::read(in, kMaxScriptBytes, "a script", text)
                                : InputFile::read(options_.script, kMaxScriptBytes, "a script", text);
    if (why.empty()) return true;
    err << printable(options_.script == "-" ? "<stdin>" : options_.script) << ": cannot read the script: it "
        << why << '\n';
    return false;
}

int SimCommand::run(std::istream& in, std::ostream& out, std::ostream& err) const {
    const std::string scriptName = options_.script == "-" ? "<stdin>" : options_.script;
    std::string text;
    if (!readScript(in, text, err)) return kMalformed;
    const scenario::ParsedScenario parsed =
        scenario::parseScenario(text, scriptName, options_.axes ? &*options_.axes : nullptr);
    if (!parsed.ok()) {
        std::vector<std::string> problems;
        for (const scenario::ScenarioError& e : parsed.errors) problems.push_back(e.text);
        printProblems(err, problems);
        return kMalformed;
    }

    Settings settings;
    try {
        settings = Settings::load(options_.settings);
    } catch (const SettingsError& e) {
        err << printable(e.what()) << '\n';
        return kMalformed;
    } catch (const std::exception& e) {  // not expected from the loader, but never fatal here
        err << printable(options_.settings.string() + ": " + e.what()) << '\n';
        return kMalformed;
    }

    std::optional<TempDir> scratchStorage;
    std::filesystem::path storage;
    if (options_.storage) {
        storage = *options_.storage;
        std::error_code ec;
        if (!std::filesystem::is_directory(storage, ec)) {
            err << printable(storage.string())
                << ": the storage folder does not exist (or is not a folder)\n";
            return kMalformed;
        }
    } else {
        scratchStorage.emplace("haulroad-storage-");
        if (scratchStorage->path().empty()) {
            err << "cannot make a temporary folder for the device storage\n";
            return kMalformed;
        }
        storage = scratchStorage->path();
    }

    // Without a store of its own the run's progress lives in memory and goes with it: no file to
    // make, sync or delete.
    GameSession session(std::move(settings), options_.prefs.value_or(std::filesystem::path()),
                        game::SimulatedBackends::maker(),
                        options_.prefs ? PrefsStore::Access::ReadWrite : PrefsStore::Access::Scratch);
    session.services().device.setStorageRoot(storage);
    // What the services said while opening (a damaged store moved aside, say) reaches the user
    // even without --verbose: it is about their files, not the game.
    for (const JournalEntry& e : session.engine().journal().entries()) {
        if (e.kind == "log") err << "haulroad: " << printable(e.text) << '\n';
    }
    const std::size_t beforeSetup = session.engine().journal().entries().size();
    std::vector<std::string> problems = setup_(session.engine());
    {
        // The level rules that the content breaks are said even without --verbose: the designer
        // is trying the level out and plays on. They are the start-up's own log lines.
        std::vector<std::string> lines;
        const auto& entries = session.engine().journal().entries();
        for (std::size_t i = beforeSetup; i < entries.size(); ++i) {
            if (entries[i].kind != "log") continue;
            if (options_.verbose) {
                err << "haulroad: " << printable(entries[i].text) << '\n';
            } else if (entries[i].text.starts_with(game::kContentWarning)) {
                lines.push_back("haulroad: " + entries[i].text);
            }
        }
        printProblems(err, lines);
    }
    if (!problems.empty()) {
        printProblems(err, problems);
        return kMalformed;
    }

    // Narration and the summary share stdout, unless stdout carries the JSON dump.
    std::ostream& words = options_.dump ? err : out;
    ScenarioRunner runner(session, scriptName, out);
    if (options_.verbose) {
        runner.setStepObserver([&](const scenario::Step& s) {
            words << printable(scriptName + ":" + std::to_string(s.line) + ": " +
                               scenario::formatStep(s.action))
                  << '\n';
        });
    }
    if (options_.verbose || options_.onJournalEntry) {
        session.engine().journal().setEcho([&](const JournalEntry& e) {
            if (options_.verbose) words << "    [" << printable(e.kind) << "] " << printable(e.text) << '\n';
            if (options_.onJournalEntry) options_.onJournalEntry(e);
        });
    }
    runner.setProgressBaseline(session.services().prefs.entries());
    const RunResult result = runner.run(parsed.steps);
    // The run's end is the last chance to save what a passing fault kept in memory, before the
    // summary says whether the progress was saved.
    session.services().prefs.reopen();
    session.engine().journal().setEcho({});
    if (!result.ok) err << printable(result.message) << '\n';

    if (options_.dump) {
        PathResolver paths(session.engine());
        StateDump dump(session.engine(), session.engine().journal(), &session.services().prefs, paths);
        out << StateDump::text(dump.state()) << '\n';
    }
    if (!options_.quiet) {
        RunSummary summary(scriptName, static_cast<int>(parsed.steps.size()), session.engine().frameCount(),
                           session.engine().unscaledTime());
        summary.setProgress(runner.progressBaseline(), session.services().prefs.entries());
        summary.setVerbose(options_.verbose);
        // A scratch store is meant to stay in memory; a store of the user's that could not be
        // written is worth saying.
        if (options_.prefs && !session.services().prefs.persistent())
            summary.setKeptInMemoryOnly(session.services().prefs.memoryOnlyReason());
        summary.print(words, result, runner.history());
    }
    session.services().prefs.flush();
    return result.ok ? kPassed : kFailed;
}

}  // namespace haulroad::app
