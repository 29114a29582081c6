// Runs a script through `haulroad sim` as a library, on the test scenes, and keeps what it printed.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>

#include "TestScene.h"
#include "app/SimCommand.h"

namespace haulroad::apptest {

struct SimOutcome {
    int code = -1;
    std::string out, err;
};

inline SimOutcome runSim(const std::string& script, app::SimCommand::Options options = {}) {
    options.script = "-";
    if (options.settings.empty())
        options.settings = std::filesystem::path(HAULROAD_SOURCE_DIR) / "config/settings.toml";
    std::istringstream in(script);
    std::ostringstream out, err;
    SimOutcome o;
    o.code = app::SimCommand(options, registerTestScenes).run(in, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

}  // namespace haulroad::apptest
