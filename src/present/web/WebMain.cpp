// The page's program. The page (index.html) passes what its address asks for as arguments:
//   --script NAME   run scenarios/NAME headless and hand the outcome to window.haulroad
//   (none)          the game, drawn on the page's canvas, with these options:
//   --level LEVEL   start in summer:N, winter:N or free
//   --ratio R       draw at R canvas pixels per CSS pixel, not adapting to the frame time
// The build's data (content, assets, settings, scenarios) is mounted at /haulroad.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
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
    haulroad::present::web::PageOptions options;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--level") {
            std::string why;
            options.level = haulroad::game::LevelChoice::parse(value, why);
            if (!options.level) std::cerr << "haulroad: ?level= " << why << "; starting at the menu\n";
        } else if (option == "--ratio") {
            char* end = nullptr;
            const double r = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(r > 0))
                std::cerr << "haulroad: ?ratio= takes a number above 0, not '" << value << "'; adapting\n";
            else
                options.pixelRatio = r;
        }
    }
    tellPagePlay();
    haulroad::present::web::startGame(kDataRoot, std::move(options));
    return 0;
}
