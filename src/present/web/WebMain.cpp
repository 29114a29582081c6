// The page's program. The page (index.html) passes what its address asks for as arguments:
//   --script NAME   run scenarios/NAME headless and hand the outcome to window.haulroad
//   (none)          the game, drawn on the page's canvas
// The build's data (content, assets, settings, scenarios) is mounted at /haulroad.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "present/web/WebPlay.h"
#include "present/web/WebScriptRun.h"

namespace {

constexpr const char* kDataRoot = "/haulroad";

// clang-format off
EM_JS(void, reportToPage, (int exitCode, const char* summary, const char* journal), {
    window.haulroad = {done: true, exitCode: exitCode, summary: UTF8ToString(summary),
                       journal: JSON.parse(UTF8ToString(journal))};
    if (typeof window.onHaulroadDone === 'function') window.onHaulroadDone(window.haulroad);
});
EM_JS(void, tellPagePlay, (), {
    if (typeof window.onHaulroadPlay === 'function') window.onHaulroadPlay();
});
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    // The content the game reads is the build's data, whatever the program was built from.
    setenv("HAULROAD_CONTENT_ROOT", kDataRoot, 1);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--script") == 0) {
            const auto outcome = haulroad::present::web::runScript(kDataRoot, argv[i + 1]);
            reportToPage(outcome.exitCode, outcome.summary.c_str(), outcome.journalJson.c_str());
            return 0;
        }
    }
    tellPagePlay();
    haulroad::present::web::startGame(kDataRoot);
    return 0;
}
