// Text for the terminal: control characters shown, not obeyed; problem lists bounded.
#include "app/TerminalText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace haulroad::app {
namespace {

// Valid multi-byte UTF-8 passes through unchanged, while control characters and each byte of a
// malformed sequence become escapes. The control character U+009B is valid UTF-8 (c2 9b) but is
// still escaped. Its literal is split before 2J because the hex escape would otherwise take in the
// 2, and the nul case passes a length of 7 because a plain C string would end at the nul.
TEST(TerminalTextTest, ControlCharactersAreWrittenOut) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain words, 42 (ok)", "plain words, 42 (ok)"},
        {"a\nb", "a\\nb"},
        {"tab\there", "tab\\there"},
        {"cr\r", "cr\\r"},
        {"load \x1b[2J", "load \\x1b[2J"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"Bj\xc3\xb6rk \xe2\x82\xac \xf0\x9f\x9a\x9a", "Bj\xc3\xb6rk \xe2\x82\xac \xf0\x9f\x9a\x9a"},
        {"c1 \xc2\x9b"
         "2J",
         "c1 \\xc2\\x9b2J"},
        {"stray \x9b byte", "stray \\x9b byte"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.out;
}

// The sizes sit on both sides of the limit. With a limit of 50, 50 problems give 50 lines and no
// count, 51 give 51 lines ending in "... and 1 more", and 1000 end in "... and 950 more".
TEST(TerminalTextTest, AtMostFiftyProblemsThenACount) {
    for (std::size_t n :
         {std::size_t{0}, std::size_t{1}, kMaxProblems, kMaxProblems + 1, std::size_t{1000}}) {
        std::vector<std::string> problems;
        // The newline inside each problem must be escaped, or one problem would take two lines and
        // upset the line count below.
        for (std::size_t i = 0; i < n; ++i)
            problems.push_back("s.scn:" + std::to_string(i + 1) + ": bad\nline");
        std::ostringstream out;
        printProblems(out, problems);
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        const std::size_t shown = std::min(n, kMaxProblems);
        ASSERT_EQ(lines.size(), shown + (n > shown ? 1 : 0)) << n;
        if (n > 0) {
            EXPECT_EQ(lines[0], "s.scn:1: bad\\nline");
        }
        if (n > shown) {
            EXPECT_EQ(lines.back(), "... and " + std::to_string(n - shown) + " more");
        }
    }
}

}  // namespace
}  // namespace haulroad::app
