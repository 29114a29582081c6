// Escaping and bounding text for the terminal.
#include "platform/services/TerminalText.h"

#include <ostream>

namespace haulroad {
namespace {

void hex(std::string& out, unsigned char c) {
    static const char* kHex = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// The length of the well-formed UTF-8 sequence at `text[i]` (a lead byte of 0xC2 or more), or 0.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead > 0xF4 || i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not well-formed.
    if (lead == 0xE0 && at(i + 1) < 0xA0) return 0;
    if (lead == 0xED && at(i + 1) >= 0xA0) return 0;
    if (lead == 0xF0 && at(i + 1) < 0x90) return 0;
    if (lead == 0xF4 && at(i + 1) >= 0x90) return 0;
    return n;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\t') {
            out += "\\t";
            ++i;
        } else if (c == '\r') {
            out += "\\r";
            ++i;
        } else if (c < 0xC2) {  // C0 controls, DEL, stray continuation bytes and overlong leads
            hex(out, c);
            ++i;
        } else if (const std::size_t n = sequenceLength(text, i); n == 0) {
            hex(out, c);
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F, the C1 controls: a terminal may take U+009B for an escape sequence.
            hex(out, c);
            hex(out, static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

void printProblems(std::ostream& out, const std::vector<std::string>& problems) {
    const std::size_t shown = problems.size() < kMaxProblems ? problems.size() : kMaxProblems;
    for (std::size_t i = 0; i < shown; ++i) out << printable(problems[i]) << '\n';
    if (problems.size() > shown) out << "... and " << problems.size() - shown << " more\n";
}

}  // namespace haulroad
