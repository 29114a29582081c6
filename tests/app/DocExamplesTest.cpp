// The examples of README.md and docs/ run, so that a reader who copies one gets what the docs say.
// Fenced blocks are found by their info string:
//   scenario        a whole script: it must pass on the shipped game
//   scenario-steps  lines shown on their own: they must parse
//   console         `$ COMMAND` lines run from the top of the source tree with the built programs
//                   first on PATH; the lines after a command are what it prints (`...` in a line
//                   stands for any text). A command followed by no lines must succeed. `/tmp/`
//                   stands for a scratch folder of the test's own
//   toml, json      must parse; a JSON example has the keys of a real dump, in order
// and the first table of "## Errors" in docs/scenarios.md: each example line must be reported with
// the message beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <toml++/toml.h>
#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "app/SimCommand.h"
#include "app/TempDir.h"

namespace haulroad::apptest {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = HAULROAD_SOURCE_DIR;

struct Block {
    std::string where;  // file:line of the opening fence
    std::string info;
    std::string text;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<fs::path> docFiles() {
    std::vector<fs::path> files{kSource / "README.md"};
    for (const auto& e : fs::directory_iterator(kSource / "docs"))
        if (e.path().extension() == ".md") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Fences may be indented (inside a list); the block's lines lose that indentation.
std::vector<Block> blocks() {
    std::vector<Block> out;
    for (const fs::path& file : docFiles()) {
        const std::vector<std::string> lines = linesOf(readFile(file));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t indent = lines[i].find_first_not_of(' ');
            if (indent == std::string::npos || lines[i].compare(indent, 3, "```") != 0) continue;
            Block b{fs::relative(file, kSource).string() + ":" + std::to_string(i + 1),
                    lines[i].substr(indent + 3), ""};
            for (++i; i < lines.size(); ++i) {
                const std::string& l = lines[i];
                if (l.find_first_not_of(' ') != std::string::npos &&
                    l.compare(l.find_first_not_of(' '), 3, "```") == 0)
                    break;
                b.text += (l.size() > indent ? l.substr(indent) : std::string()) + "\n";
            }
            out.push_back(std::move(b));
        }
    }
    return out;
}

std::vector<Block> blocksMarked(const std::string& info) {
    std::vector<Block> out;
    for (Block& b : blocks())
        if (b.info == info) out.push_back(std::move(b));
    return out;
}

struct Outcome {
    int code = -1;
    std::string out, err;
};

Outcome sim(const std::string& script, bool dump = false) {
    app::SimCommand::Options o;
    o.script = "-";
    o.quiet = true;
    o.dump = dump;
    o.settings = kSource / "config/settings.toml";
    std::istringstream in(script);
    std::ostringstream out, err;
    Outcome r;
    r.code = app::SimCommand(o, app::SimCommand::gameScenes()).run(in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(DocExamples, ScenarioScriptsPassOnTheShippedGame) {
    const std::vector<Block> scripts = blocksMarked("scenario");
    ASSERT_FALSE(scripts.empty()) << "no ```scenario block found: the markers have changed";
    for (const Block& b : scripts) {
        const Outcome r = sim(b.text);
        EXPECT_EQ(r.code, 0) << b.where << "\n" << r.err;
    }
}

TEST(DocExamples, ScriptLinesShownOnTheirOwnParse) {
    for (const Block& b : blocksMarked("scenario-steps")) {
        const scenario::ParsedScenario p = scenario::parseScenario(b.text, b.where);
        for (const scenario::ScenarioError& e : p.errors) ADD_FAILURE() << e.text;
    }
}

TEST(DocExamples, ContentFragmentsParse) {
    for (const Block& b : blocksMarked("toml")) {
        try {
            (void)toml::parse(b.text);
        } catch (const toml::parse_error& e) {
            ADD_FAILURE() << b.where << ": " << e.description();
        }
    }
}

std::vector<std::string> keysOf(const nlohmann::ordered_json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

TEST(DocExamples, DumpExamplesHaveTheKeysOfARealDump) {
    // A real object dump of the gameplay scene's truck, then the whole state.
    const Outcome r = sim(
        "boot\nuntil-scene MainMenu 20\nclick Canvas/MainMenuPannel/PlayButton\n"
        "click Canvas/LevelSelectionPannel/ModeSelection/SummerButton\n"
        "click Canvas/LevelSelectionPannel/SummerLevelsPannel/Level1\nuntil-scene GamePlay 20\ndump Truck\n",
        true);
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream in(r.out);
    nlohmann::ordered_json object, state;
    in >> object >> state;
    for (const Block& b : blocksMarked("json")) {
        std::string text = b.text;
        // "[ ... ]" stands for content the example leaves out.
        for (std::size_t at; (at = text.find("[ ... ]")) != std::string::npos;) text.replace(at, 7, "[]");
        nlohmann::ordered_json example;
        try {
            example = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            ADD_FAILURE() << b.where << ": " << e.what();
            continue;
        }
        const nlohmann::ordered_json& real = example.contains("frame") ? state : object;
        EXPECT_EQ(keysOf(example), keysOf(real)) << b.where;
    }
}

// `...` in an example stands for any text: the pieces between must appear in order, the first at
// the start and the last at the end.
bool matchesLine(const std::string& expected, const std::string& got) {
    std::vector<std::string> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t dots = expected.find("...", from);
        pieces.push_back(expected.substr(from, dots == std::string::npos ? std::string::npos : dots - from));
        if (dots == std::string::npos) break;
        from = dots + 3;
    }
    if (pieces.size() == 1) return expected == got;
    if (got.compare(0, pieces.front().size(), pieces.front()) != 0) return false;
    std::size_t at = pieces.front().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        at = got.find(pieces[i], at);
        if (at == std::string::npos) return false;
        at += pieces[i].size();
    }
    const std::string& last = pieces.back();
    return got.size() >= at + last.size() && got.compare(got.size() - last.size(), last.size(), last) == 0;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
}

// Runs one command line through the shell; standard error is folded into what it printed.
Outcome shell(const std::string& command) {
    const std::string line =
        "cd '" + kSource.string() + "' && PATH='" + HAULROAD_BIN_DIR + "':\"$PATH\" " +
        "SDL_AUDIODRIVER=dummy; export PATH SDL_AUDIODRIVER; unset HAULROAD_CONTENT_ROOT; " + command +
        " 2>&1";
    Outcome r;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(DocExamples, ConsoleSessionsPrintWhatTheDocsShow) {
    const std::vector<Block> sessions = blocksMarked("console");
    ASSERT_FALSE(sessions.empty()) << "no ```console block found: the markers have changed";
    for (const Block& b : sessions) {
        SCOPED_TRACE(b.where);
        app::TempDir scratch("haulroad-docs-");
        const std::string tmp = scratch.path().string() + "/";
        const std::vector<std::string> lines = linesOf(b.text);
        for (std::size_t i = 0; i < lines.size();) {
            ASSERT_EQ(lines[i].rfind("$ ", 0), 0u)
                << "a console block starts each command with '$ ': " << lines[i];
            std::string command = lines[i].substr(2);
            replaceAll(command, "/tmp/", tmp);
            std::vector<std::string> expected;
            for (++i; i < lines.size() && lines[i].rfind("$ ", 0) != 0; ++i) {
                std::string e = lines[i];
                replaceAll(e, "/tmp/", tmp);
                expected.push_back(e);
            }
            const Outcome r = shell(command);
            if (expected.empty()) {
                EXPECT_EQ(r.code, 0) << command << "\n" << r.out;
                continue;
            }
            const std::vector<std::string> got = linesOf(r.out);
            bool same = got.size() == expected.size();
            for (std::size_t k = 0; same && k < got.size(); ++k) same = matchesLine(expected[k], got[k]);
            EXPECT_TRUE(same) << command << "\nprinted:\n" << r.out;
        }
    }
}

// The rows `| problem | `LINE` | `MESSAGE` |` of the first table under "## Errors"; `...` in a
// message stands for what the table leaves out.
TEST(DocExamples, TheErrorTableSaysWhatTheParserSays) {
    const std::vector<std::string> lines = linesOf(readFile(kSource / "docs/scenarios.md"));
    auto at = std::find(lines.begin(), lines.end(), "## Errors");
    ASSERT_NE(at, lines.end());
    while (at != lines.end() && at->rfind("|", 0) != 0) ++at;
    int rows = 0;
    for (at += 2; at != lines.end() && at->rfind("|", 0) == 0; ++at) {
        // | problem | `line` | `message` |: the code spans hold the example and the message.
        std::vector<std::string> spans;
        for (std::size_t open = at->find('`'); open != std::string::npos;) {
            const std::size_t close = at->find('`', open + 1);
            if (close == std::string::npos) break;
            spans.push_back(at->substr(open + 1, close - open - 1));
            open = at->find('`', close + 1);
        }
        ASSERT_EQ(spans.size(), 2u) << *at;
        const scenario::ParsedScenario p = scenario::parseScenario(spans[0] + "\n", "t.scn");
        ASSERT_EQ(p.errors.size(), 1u) << *at;
        EXPECT_TRUE(matchesLine(spans[1], p.errors[0].message)) << *at << "\ngot: " << p.errors[0].message;
        ++rows;
    }
    EXPECT_GT(rows, 0) << "the table under ## Errors was not found";
}

}  // namespace
}  // namespace haulroad::apptest
