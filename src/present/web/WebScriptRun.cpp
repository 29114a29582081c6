/*
 * Runs one named scenario headless and gathers its exit code, printed text and journal into a
 * single outcome. The name is checked before it becomes part of a path; a refused one returns
 * early with an explanation and an empty journal.
 */
#include "present/web/WebScriptRun.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "app/SimCommand.h"
#include "platform/services/Journal.h"

namespace haulroad::present::web {

bool isScriptName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    // The <= gives a trailing slash its own empty segment: for "a/", start becomes 2, equal to the
    // size, and the name is refused. For "a/b", start ends at 4, past the size of 3.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string segment = name.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               c == '.' || c == '_' || c == '-';
            if (!plain) return false;
        }
        start = slash + 1;
    }
    return true;
}

ScriptOutcome runScript(const std::string& root, const std::string& name) {
    ScriptOutcome outcome;
    if (!isScriptName(name)) {
        outcome.summary =
            "?script= names a file under scenarios/ (letters, digits, '.', '_', '-' and '/' "
            "between folders), not '" +
            name + "'\n";
        outcome.journalJson = "[]";
        return outcome;
    }
    app::SimCommand::Options options;
    options.script = root + "/scenarios/" + name;
    options.settings = root + "/config/settings.toml";
    // An explicit array, so a run without entries dumps as [] and not null.
    nlohmann::json journal = nlohmann::json::array();
    options.onJournalEntry = [&](const JournalEntry& e) {
        journal.push_back({{"frame", e.frame}, {"time", e.time}, {"kind", e.kind}, {"text", e.text}});
    };
    std::istringstream in;
    std::ostringstream out, err;
    outcome.exitCode = app::SimCommand(options, app::SimCommand::gameScenes()).run(in, out, err);
    // Error text follows all the normal output, whatever order they were written in.
    outcome.summary = out.str() + err.str();
    // A text that is not valid UTF-8 (a log line quoting a file's bytes) is replaced, not refused.
    outcome.journalJson = journal.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return outcome;
}

}  // namespace haulroad::present::web
