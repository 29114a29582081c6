// Fuzz target: scenarios run, not only parsed, on the real game. A script that parses is run
// through `haulroad sim` as a library on a scratch store and storage; any outcome (passed, a step
// failed, malformed) is fine, a crash or an exit status outside the documented ones is not.
// Scripts that could run longer than kFrameBudget frames (frames, seconds, holds and the waits'
// timeouts counted at their longest) are skipped, so each input stays short. The shipped content is
// read and checked once per process (no input can change it; the content targets fuzz that
// reading): read at every run it was half of each input's time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>
#include <variant>

#include "app/Overloaded.h"
#include "app/Scenario.h"
#include "app/SimCommand.h"
#include "game/GameStartup.h"

namespace {

namespace sc = haulroad::scenario;

std::shared_ptr<const haulroad::game::LoadedGame> gGame;

constexpr double kFrameBudget = 1200;  // 20 s of game time
constexpr double kFps = 60;

double longest(const sc::Action& action) {
    return std::visit(haulroad::Overloaded{
                          [](const sc::Frames& s) { return double(s.count); },
                          [](const sc::Seconds& s) { return double(s.seconds) * kFps; },
                          [](const sc::HoldAxes& s) { return double(s.seconds) * kFps; },
                          [](const sc::UntilScene& s) { return double(s.timeout) * kFps; },
                          [](const sc::UntilLoad& s) { return double(s.timeout) * kFps; },
                          [](const sc::UntilJournal& s) { return double(s.timeout) * kFps; },
                          [](const sc::OpenLevel&) { return 20 * kFps; },
                          [](const auto&) { return 4.0; },  // a boot, a load, a click or a contact
                      },
                      action);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gGame = haulroad::game::loadGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const sc::ParsedScenario parsed = sc::parseScenario(text, "fuzz.scn");
    if (!parsed.ok()) return 0;  // the parser's own target covers what it refuses
    double frames = 0;
    for (const sc::Step& step : parsed.steps) {
        frames += longest(step.action);
        if (!(frames <= kFrameBudget)) return 0;
    }
    haulroad::app::SimCommand::Options options;
    options.script = "-";
    options.settings = std::string(HAULROAD_SOURCE_DIR) + "/config/settings.toml";
    options.quiet = true;
    std::istringstream in(text);
    std::ostringstream out, err;
    const int code = haulroad::app::SimCommand(options, [](haulroad::Engine& engine) {
                         return haulroad::game::registerGame(engine, *gGame);
                     }).run(in, out, err);
    if (code != 0 && code != 1 && code != 2) {
        std::fprintf(stderr, "scenario_run: exit status %d\n%s\n", code, err.str().c_str());
        std::abort();
    }
    return 0;
}
