// `haulroad play`: the options checked, the script read before any window opens, then the window
// session and the run that drives it.
#include "present/PlayProgram.h"

#include <ctime>
#include <filesystem>
#include <iostream>

#include "present/DesignerSession.h"
#include "present/InteractiveRun.h"
#include "present/PlayStorage.h"
#include "present/ScriptedRun.h"
#include "present/SessionRecorder.h"
#include "present/ShotFolder.h"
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

namespace {

// A key's screenshot: shot-YYYYMMDD-HHMMSS.png in the shot folder, with its layout file, and a
// number after it when one of that second is there already.
void takeScreenshot(WindowSession& window, const std::filesystem::path& shots, std::ostream& err) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "shot-%Y%m%d-%H%M%S", &local);
    std::string name = std::string(stamp) + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(shots / name, ec) && n < 100; ++n)
        name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    if (std::string why = window.presenter().screenshot(window.engine(), ShotFolder(shots), name);
        !why.empty()) {
        err << "haulroad play: no screenshot: " << why << '\n';
        return;
    }
    err << "haulroad play: wrote " << (shots / name).string() << '\n';
}

}  // namespace

int PlayProgram::run(std::ostream& out, std::ostream& err) {
    // Everything that could keep the run from starting is checked before a window opens.
    if (options_.record) {
        if (std::string why = recordPathProblem(*options_.record); !why.empty()) {
            err << "haulroad play: --record " << why << '\n';
            return kMalformed;
        }
    }
    std::unique_ptr<ScriptedRun> script;
    if (options_.script) {
        script = ScriptedRun::prepare(*options_.script, err);
        if (!script) return kMalformed;
        if (options_.record) {
            if (std::string why = script->unrecordable(); !why.empty()) {
                err << why << '\n';
                return kMalformed;
            }
        }
    }
    int exit = kPassed;
    std::unique_ptr<WindowSession> window = WindowSession::open(options_, script != nullptr, err, exit);
    if (!window) return exit;
    std::unique_ptr<SessionRecorder> recorder;
    if (options_.record) {
        const std::string storage =
            options_.storage ? options_.storage->string() : defaultStorageFolder().string();
        recorder = std::make_unique<SessionRecorder>(window->session(), *options_.record, storage,
                                                     options_.settings.string());
    }
    // The record is written when the session ends, however it ends.
    auto finish = [&](int status) {
        if (!recorder) return status;
        if (std::string why = recorder->finish(); !why.empty()) {
            err << "haulroad play: --record: " << why << '\n';
            return status == kPassed ? kFailed : status;
        }
        err << "haulroad play: recorded " << recorder->frames() << " frames in " << options_.record->string()
            << '\n';
        return status;
    };
    if (script) return finish(script->run(*window, options_.shots, out, err));
    InteractiveRun run(*window);
    DesignerSession designer(*window, options_.level, err);
    run.setBeforeFrame([&designer] { designer.beforeFrame(); });
    if (recorder) {
        // A replay plays on the content as it is when it runs: content changed mid-session would
        // not replay.
        run.bindAction("reload", [&err] {
            err << "haulroad play: the content is not read again while a session is recorded\n";
        });
    } else {
        run.bindAction("reload", [&designer] { designer.askReload(); });
    }
    run.bindAction("screenshot", [this, &window, &err] { takeScreenshot(*window, options_.shots, err); });
    return finish(run.run(err));
}

}  // namespace haulroad::present
