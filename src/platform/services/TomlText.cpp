/*
 * Parses TOML with the toml++ library, but first scans the text for non-ASCII bytes outside
 * strings and comments and throws a parse error at the first one. A file that opens is read whole
 * and then takes the same path as text in memory. The scan tracks only enough state to tell
 * strings and comments from bare text; other malformed input is left for the library to judge.
 */
#include "platform/services/TomlText.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace haulroad {

// Walks the bytes once as a state machine. Empty text, or a string left open to the end, yields
// nothing unless a stray byte was met on the way.
std::optional<toml::source_position> firstStrayNonAscii(std::string_view t) {
    enum class In { Bare, Comment, Basic, MultiBasic, Literal, MultiLiteral };
    In in = In::Bare;
    bool escaped = false;   // the byte after a backslash in a basic string
    bool trimming = false;  // after a multi-line string's line-ending backslash: whitespace skipped
    // A quote opens a string only where a key or value may start; glued to a token (`0"x`) it is
    // part of what the library scans ahead over while it tells the value's kind.
    char before = '\n';
    toml::source_index line = 1, column = 1;
    const auto at = [&](std::size_t i, std::string_view what) { return t.substr(i, what.size()) == what; };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        // Taken before the counters move, so it names the current character. UTF-8 continuation
        // bytes do not advance the column: a two-byte letter at column 5 puts the next character
        // at column 6.
        const toml::source_position here{line, column};
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
        switch (in) {
            case In::Bare: {
                if (c >= 0x80) return here;
                // Must be worked out before the next line overwrites the last non-blank character:
                // in x = "a" that is still the equals sign, so the quote opens a string.
                const bool opens = before == '\n' || before == '=' || before == '[' || before == ',' ||
                                   before == '{' || before == '.';
                if (c != ' ' && c != '\t' && c != '\r') before = static_cast<char>(c);
                if (c == '#') {
                    in = In::Comment;
                } else if (!opens) {
                } else if (at(i, "\"\"\"")) {
                    in = In::MultiBasic;
                    // Steps over the other two opening quotes, which would otherwise be read as
                    // content or as part of the closing run.
                    i += 2;
                    column += 2;
                } else if (c == '"') {
                    in = In::Basic;
                } else if (at(i, "'''")) {
                    in = In::MultiLiteral;
                    i += 2;
                    column += 2;
                } else if (c == '\'') {
                    in = In::Literal;
                }
                break;
            }
            case In::Comment:
                if (c == '\n') {
                    in = In::Bare;
                    before = '\n';
                }
                break;
            case In::Basic:
                if (escaped) {
                    escaped = false;
                } else if (c == '\\') {
                    escaped = true;
                } else if (c == '"' || c == '\n') {
                    in = In::Bare;
                    // A newline also ends a single-line string, so an unclosed quote cannot hide
                    // the lines after it.
                    before = static_cast<char>(c);
                }
                break;
            case In::MultiBasic:
                if (trimming) {
                    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
                    // The first character after the skipped whitespace must be ASCII, even inside
                    // the string. It then falls through to the checks below, as it may be a
                    // backslash or the closing quotes.
                    trimming = false;
                    if (c >= 0x80) return here;
                }
                if (escaped) {
                    // The library asks whether the escaped character is whitespace (a line ending).
                    escaped = false;
                    if (c >= 0x80) return here;
                    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') trimming = true;
                } else if (c == '\\') {
                    escaped = true;
                } else if (at(i, "\"\"\"")) {
                    // Up to two quotes may stand directly before the closing three, so a run of
                    // five ends the string here, with i moving on by four and the loop adding the
                    // last step.
                    std::size_t run = 3;
                    while (run < 5 && i + run < t.size() && t[i + run] == '"') ++run;
                    i += run - 1;
                    column += static_cast<toml::source_index>(run - 1);
                    in = In::Bare;
                    before = '"';
                }
                break;
            case In::Literal:
                // Literal strings have no escapes, so a backslash before the quote does not keep
                // them open.
                if (c == '\'' || c == '\n') {
                    in = In::Bare;
                    before = static_cast<char>(c);
                }
                break;
            case In::MultiLiteral:
                if (at(i, "'''")) {
                    std::size_t run = 3;
                    while (run < 5 && i + run < t.size() && t[i + run] == '\'') ++run;
                    i += run - 1;
                    column += static_cast<toml::source_index>(run - 1);
                    in = In::Bare;
                    before = '"';
                }
                break;
        }
    }
    return std::nullopt;
}

toml::table parseTomlText(std::string_view text, std::string_view name) {
    if (const auto stray = firstStrayNonAscii(text))
        throw toml::parse_error("a non-ASCII character outside a string or comment (quote the text)", *stray,
                                std::make_shared<const std::string>(name));
    return toml::parse(text, name);
}

toml::table parseTomlFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // When the file cannot be opened, the outcome is left to the library's own file handling.
    if (!in) return toml::parse_file(file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return parseTomlText(text.str(), file.string());
}

}  // namespace haulroad
