// Content files are read whole, bounded, and parsed with their path as the source name.
#include "scenes/TomlFile.h"
#include "platform/services/TomlText.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/services/InputFile.h"
#include "scenes/ContentPath.h"

namespace haulroad {
namespace {

// The text of every file parsed, by the name its nodes carry, for `written`. Content is a few
// hundred kilobytes, read once a run.
struct ParsedTexts {
    // Guards `byName` only. The texts are immutable and shared, so a reader can copy the pointer,
    // let go of the lock and go on reading while parse() puts a newer text under the same name.
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> byName;
};

ParsedTexts& parsedTexts() {
    static ParsedTexts texts;
    return texts;
}

// For a key defined twice: " (first at line N)", found by the key's spelling on the lines before.
std::string firstDefinition(const std::string& text, std::string_view description, int errorLine) {
    static constexpr std::string_view kRedefined = "cannot redefine existing ";
    // Other parse errors name no earlier definition, so they get an empty suffix and their message
    // stays as it is.
    if (description.find(kRedefined) == std::string_view::npos) return {};
    const std::size_t open = description.find('\'');
    // A missing opening quote carries npos over to `close`, so the one test below covers both
    // quotes.
    const std::size_t close = open == std::string_view::npos ? open : description.find('\'', open + 1);
    if (close == std::string_view::npos) return {};
    const std::string key(description.substr(open + 1, close - open - 1));
    std::size_t at = 0;
    // Stops before the error's own line, or the second definition would be found as the first. A
    // last line without a newline ends at the text's size, and `at` then passes the end and stops
    // the loop.
    for (int line = 1; line < errorLine && at < text.size(); ++line) {
        const std::size_t eol = std::min(text.find('\n', at), text.size());
        std::string_view l(text.data() + at, eol - at);
        at = eol + 1;
        const std::size_t start = l.find_first_not_of(" \t");
        if (start == std::string_view::npos) continue;
        l.remove_prefix(start);
        // `key = ...`, `"key" = ...`, or a table header ending in the key: `[a.key]`, `[[key]]`.
        for (const std::string& form : {key, "\"" + key + "\""}) {
            if (l.substr(0, form.size()) == form) {
                // The next character that is not blank must be `=`, so a longer key does not
                // match: for the key `speed`, the line `speedMax = 3` gives `M` here and is passed
                // over.
                const std::size_t next = l.find_first_not_of(" \t", form.size());
                if (next != std::string_view::npos && l[next] == '=')
                    return " (first at line " + std::to_string(line) + ")";
            }
            if (!l.empty() && l.front() == '[') {
                const std::size_t end = l.find(']');
                const std::string_view header = end == std::string_view::npos ? l : l.substr(0, end);
                if (header.size() >= form.size() && header.substr(header.size() - form.size()) == form) {
                    const char before =
                        header.size() > form.size() ? header[header.size() - form.size() - 1] : '[';
                    // The key must be the whole last part of the header: for `lane`, `[road.lane]`
                    // has a `.` before it and counts, while `[fastlane]` has a `t` and does not.
                    if (before == '[' || before == '.' || before == ' ')
                        return " (first at line " + std::to_string(line) + ")";
                }
            }
        }
    }
    return {};
}

}  // namespace

std::optional<std::string> TomlFile::written(const toml::node& n) {
    const toml::source_region& r = n.source();
    // Values over several lines and nodes without a usable position have no single piece of text
    // to show.
    if (!r.path || r.begin.line != r.end.line || r.begin.column < 1 || r.end.column <= r.begin.column)
        return std::nullopt;
    std::shared_ptr<const std::string> text;
    {
        ParsedTexts& texts = parsedTexts();
        std::lock_guard<std::mutex> hold(texts.lock);
        auto it = texts.byName.find(*r.path);
        if (it == texts.byName.end()) return std::nullopt;
        text = it->second;
    }
    std::size_t at = 0;
    for (std::uint32_t line = 1; line < r.begin.line; ++line) {
        at = text->find('\n', at);
        if (at == std::string::npos) return std::nullopt;
        ++at;
    }
    // Columns count from 1 and the end column is not part of the value: in `speed = 3e7` the value
    // runs from column 9 to 12, so three characters are taken from offset 8 of the line.
    const std::size_t from = at + r.begin.column - 1, length = r.end.column - r.begin.column;
    const std::size_t eol = text->find('\n', at);
    // A region reaching past the end of its line does not fit the stored text, so nothing is
    // returned rather than a wrong piece.
    if (from + length > (eol == std::string::npos ? text->size() : eol)) return std::nullopt;
    return text->substr(from, length);
}

std::optional<toml::table> TomlFile::parse(const std::filesystem::path& root, const std::string& rel,
                                           std::vector<ContentError>& errors,
                                           std::vector<SourceFile>* sources) {
    if (std::string why = ContentPath::problem(root, rel); !why.empty()) {
        errors.push_back({rel, 0, "cannot read the file: " + why});
        return std::nullopt;
    }
    std::string text;
    FileStamp stamp;
    if (std::string why = InputFile::read(root / rel, kMaxFileBytes, "a content file", text, &stamp);
        !why.empty()) {
        errors.push_back({rel, 0,
                          why == "does not exist" ? "cannot read the file (missing or unreadable)"
                                                  : "cannot read the file: it " + why});
        return std::nullopt;
    }
    // Added before parsing, so a malformed file is listed among the sources too.
    if (sources) sources->push_back(SourceFile::of(rel, text, stamp));
    {
        ParsedTexts& texts = parsedTexts();
        std::lock_guard<std::mutex> hold(texts.lock);
        // Stored under the same name the parser is given, since written() looks the text up by the
        // path in a node's source. Reading a file again replaces its text.
        texts.byName[rel] = std::make_shared<const std::string>(text);
    }
    try {
        return parseTomlText(text, rel);
    } catch (const toml::parse_error& e) {
        const int line = static_cast<int>(e.source().begin.line);
        errors.push_back({rel, line,
                          "malformed TOML: " + std::string(e.description()) +
                              firstDefinition(text, e.description(), line)});
    }
    return std::nullopt;
}

}  // namespace haulroad
