#include "present/ScriptedRun.h"

#include <iostream>

#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "app/SimCommand.h"
#include "platform/services/InputFile.h"
#include "platform/services/TerminalText.h"
#include "present/EventPump.h"
#include "present/PlayProgram.h"
#include "present/ScriptWithScreenshots.h"
#include "present/WindowSession.h"

namespace haulroad::present {
struct ScriptedRun::Script {
    std::string name;
    SplitScript split;
    scenario::ParsedScenario parsed;
};

ScriptedRun::ScriptedRun(std::unique_ptr<Script> script) : script_(std::move(script)) {}
ScriptedRun::~ScriptedRun() = default;

std::unique_ptr<ScriptedRun> ScriptedRun::prepare(const std::string& path, std::ostream& err) {
    auto s = std::make_unique<Script>();
    // `-` reads the script from standard input, as `haulroad sim -` does.
    s->name = path == "-" ? "<stdin>" : path;
    std::string text;
    const std::string why =
        path == "-" ? InputFile::read(std::cin, app::SimCommand::kMaxScriptBytes, "a script", text)
                    : InputFile::read(path, app::SimCommand::kMaxScriptBytes, "a script", text);
    if (!why.empty()) {
        err << printable(s->name) << ": cannot read the script: it " << why << '\n';
        return nullptr;
    }
    // The axes a script may name are the ones the game declares, as for `haulroad sim`.
    std::vector<std::string> axisProblems;
    const std::optional<std::vector<std::string>> axes = app::SimCommand::gameAxes(axisProblems);
    if (!axes) {
        printProblems(err, axisProblems);
        return nullptr;
    }
    s->split = splitScreenshots(text, s->name);
    s->parsed = scenario::parseScenario(s->split.scenarioText, s->name, &*axes);
    for (const scenario::ScenarioError& e : s->parsed.errors) s->split.errors.push_back(e.text);
    if (!s->split.errors.empty()) {
        printProblems(err, s->split.errors);
        return nullptr;
    }
    std::vector<int> lines;
    for (const scenario::Step& step : s->parsed.steps) lines.push_back(step.line);
    placeScreenshots(s->split.screenshots, lines);
    return std::unique_ptr<ScriptedRun>(new ScriptedRun(std::move(s)));
}

int ScriptedRun::run(WindowSession& window, const std::filesystem::path& shots, std::ostream& out,
                     std::ostream& err) {
    const Script& s = *script_;
    Engine& engine = window.engine();
    // A script must not open a browser on the machine that runs it; it says what it would open.
    window.effects().setLinkOpener(
        [&out](const std::string& url) { out << "haulroad play: would open " << url << '\n'; });
    // Keep the window alive while the script runs; the script alone drives the game.
    EventPump pump(window.window(), nullptr);
    window.presenter().setAfterFrame([&pump, &window] {
        pump.pump();
        window.afterFrame();
    });
    window.presenter().setAcceptClicks(false);

    app::ScenarioRunner runner(window.session(), s.name, out);
    const auto& steps = s.parsed.steps;
    std::size_t next = 0;
    for (const ScreenshotStep& shot : s.split.screenshots) {
        const auto upto = static_cast<std::size_t>(shot.afterStep);
        if (upto > next) {
            std::vector<scenario::Step> segment(steps.begin() + static_cast<std::ptrdiff_t>(next),
                                                steps.begin() + static_cast<std::ptrdiff_t>(upto));
            const app::RunResult r = runner.run(segment);
            if (!r.ok) {
                err << r.message << '\n';
                return PlayProgram::kFailed;
            }
            next = upto;
        }
        if (std::string why = window.presenter().screenshot(engine, ShotFolder(shots), shot.path);
            !why.empty()) {
            err << s.name << ":" << shot.line << ": " << why << '\n';
            return PlayProgram::kFailed;
        }
        out << s.name << ":" << shot.line << ": wrote " << shot.path << '\n';
    }
    std::vector<scenario::Step> rest(steps.begin() + static_cast<std::ptrdiff_t>(next), steps.end());
    const app::RunResult r = runner.run(rest);
    window.presenter().setAfterFrame({});
    window.session().services().prefs.flush();
    if (!r.ok) {
        err << r.message << '\n';
        return PlayProgram::kFailed;
    }
    out << s.name << ": passed, " << steps.size() << " steps, " << engine.frameCount()
        << " frames in the window\n";
    return pump.closed() ? PlayProgram::kFailed : PlayProgram::kPassed;
}

}  // namespace haulroad::present
