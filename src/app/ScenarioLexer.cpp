// Tokeniser of scenario lines; see ScenarioLexer.h for the rules.
#include "app/ScenarioLexer.h"

#include <cstdint>

namespace haulroad::scenario {

namespace {

// formatToken quotes a text for these same two characters; a separator added here must be added
// there too.
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

/// Length of the UTF-8 sequence starting at s[pos], or 0 when it is malformed (overlong forms,
/// surrogates and code points above U+10FFFF included).
std::size_t utf8Length(std::string_view s, std::size_t pos) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass the ASCII test below,
    // hence the cast.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t b0 = byte(pos);
    if (b0 < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // The high bits of the first byte give the length and its low bits start the code point. A
    // continuation byte in first place matches no case and is refused.
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a cut-off sequence.
    if (pos + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: C3 A9 gives 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (byte(pos + i) & 0x3Fu);
    }
    // Smallest code point per length, indexed by n. C0 AF decodes to 0x2F, below 0x80, so it is
    // refused as overlong.
    static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool validUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = utf8Length(s, pos);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

}  // namespace

ScenarioLexer::ScenarioLexer(std::string_view line) {
    // Drops the carriage return of a CRLF line ending, which would otherwise stick to the last
    // token.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    run(line);
    // A failed line leaves no tokens, not even those read before the error.
    if (!ok()) tokens_.clear();
}

void ScenarioLexer::run(std::string_view line) {
    if (!validUtf8(line)) {
        error_ = "line is not valid UTF-8";
        return;
    }
    std::size_t pos = 0;
    while (ok()) {
        while (pos < line.size() && isSpace(line[pos])) ++pos;
        // A # starts a comment only where a token would begin; inside one, as in /#2, it is
        // ordinary text.
        if (pos >= line.size() || line[pos] == '#') return;
        pos = line[pos] == '"' ? readQuoted(line, pos) : readBare(line, pos);
    }
}

// Takes the position of the opening quote and returns the one after the closing quote; on an
// error, the position no longer matters because run stops.
std::size_t ScenarioLexer::readQuoted(std::string_view line, std::size_t pos) {
    ScenarioToken token{.text = {}, .quoted = true};
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            if (pos < line.size() && !isSpace(line[pos])) {
                error_ = "text right after a closing quote (separate tokens with a space)";
                return pos;
            }
            tokens_.push_back(std::move(token));
            return pos;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape, so the line is reported as
            // unterminated.
            if (pos + 1 >= line.size()) break;
            const char next = line[pos + 1];
            if (next != '"' && next != '\\') {
                // Show the whole code point, not half of it, when the escape precedes non-ASCII text.
                const std::size_t n = utf8Length(line, pos + 1);
                error_ = "bad escape \\" + std::string(line.substr(pos + 1, n)) +
                         " in quoted string (only \\\" and \\\\)";
                return pos;
            }
            token.text += next;
            ++pos;
            continue;
        }
        token.text += c;
    }
    error_ = "unterminated quoted string";
    return pos;
}

std::size_t ScenarioLexer::readBare(std::string_view line, std::size_t pos) {
    const std::size_t start = pos;
    while (pos < line.size() && !isSpace(line[pos])) {
        if (line[pos] == '"') {
            // The excerpt runs up to and including the quote: ab"c is reported as 'ab"'.
            error_ = "stray quote in '" + std::string(line.substr(start, pos - start + 1)) +
                     "' (quote the whole token)";
            return pos;
        }
        ++pos;
    }
    tokens_.push_back({.text = std::string(line.substr(start, pos - start)), .quoted = false});
    return pos;
}

}  // namespace haulroad::scenario
