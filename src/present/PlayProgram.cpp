// `haulroad play`: the options checked, the script read before any window opens, then the window
// session and the run that drives it.
#include "present/PlayProgram.h"

#include <iostream>

#include "present/DesignerSession.h"
#include "present/InteractiveRun.h"
#include "present/ScriptedRun.h"
#include "present/WindowSession.h"

namespace haulroad::present {

bool parseWindowSize(const std::string& text, int& width, int& height, std::string& error) {
    const std::size_t x = text.find('x');
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 5) return false;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
        }
        out = std::stoi(s);
        return out >= 160 && out <= 7680;
    };
    int w = 0, h = 0;
    if (x == std::string::npos || !number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) {
        error =
            "--size takes WIDTHxHEIGHT in pixels, each from 160 to 7680 (e.g. 1280x720), not '" + text + "'";
        return false;
    }
    width = w;
    height = h;
    return true;
}

int PlayProgram::run(std::ostream& out, std::ostream& err) {
    // Everything that could keep the run from starting is checked before a window opens.
    std::unique_ptr<ScriptedRun> script;
    if (options_.script) {
        script = ScriptedRun::prepare(*options_.script, err);
        if (!script) return kMalformed;
    }
    int exit = kPassed;
    std::unique_ptr<WindowSession> window = WindowSession::open(options_, script != nullptr, err, exit);
    if (!window) return exit;
    if (script) return script->run(*window, options_.shots, out, err);
    InteractiveRun run(*window);
    DesignerSession designer(*window, options_.level, err);
    run.setBeforeFrame([&designer] { designer.beforeFrame(); });
    run.bind(SDL_SCANCODE_F5, [&designer] { designer.askReload(); });
    return run.run(err);
}

}  // namespace haulroad::present
