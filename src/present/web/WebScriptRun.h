// `index.html?script=NAME`: runs scenarios/NAME of the build's data through the same runner as
// `haulroad sim`, and hands the page what happened (window.haulroad).
#pragma once

#include <string>

namespace haulroad::present::web {

struct ScriptOutcome {
    int exitCode = 2;         // as sim: 0 passed, 1 a step failed, 2 nothing could run
    std::string summary;      // what sim prints (the summary, then what went wrong)
    std::string journalJson;  // [{frame, time, kind, text}, ...]
};

/// True when `name` may name a script under scenarios/: a relative path of plain segments
/// (letters, digits, '.', '_', '-'; no empty, "." or ".." segment), at most 200 characters.
bool isScriptName(const std::string& name);

/// Runs `root`/scenarios/`name` with the settings under `root`/config/settings.toml.
ScriptOutcome runScript(const std::string& root, const std::string& name);

}  // namespace haulroad::present::web
