// Tokenising scenario lines: quoting, escapes, comments and the errors a line can carry.
#include "app/ScenarioLexer.h"

#include <gtest/gtest.h>

namespace haulroad::scenario {
namespace {

// Feeds single lines to ScenarioLexer and compares the resulting tokens or the error text. A token
// is its unescaped text plus a flag saying whether it was quoted; bare() and quoted() build the
// two kinds for the expected lists. The flag matters because the parser treats a quoted word
// differently from the same word bare. A line either yields its tokens or an error with no tokens
// at all.
ScenarioToken bare(std::string t) {
    return {std::move(t), false};
}
ScenarioToken quoted(std::string t) {
    return {std::move(t), true};
}

struct LexCase {
    std::string line;
    std::vector<ScenarioToken> tokens;
};

TEST(ScenarioLexer, SplitsLinesIntoTokens) {
    const LexCase cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"# a comment", {}},
        {"   # indented comment", {}},
        {"frames 5", {bare("frames"), bare("5")}},
        {"\tframes\t\t5  ", {bare("frames"), bare("5")}},
        {"frames 5 # wait a little", {bare("frames"), bare("5")}},
        {"frames 5 #", {bare("frames"), bare("5")}},
        // '#' starts a comment only at the start of a token.
        {"click a#b a/#2", {bare("click"), bare("a#b"), bare("a/#2")}},
        {"expect text A \"# not a comment\"",
         {bare("expect"), bare("text"), bare("A"), quoted("# not a comment")}},
        {"load \"Main Menu\"", {bare("load"), quoted("Main Menu")}},
        {"x \"\"", {bare("x"), quoted("")}},
        {R"(x "say \"hi\"" "a\\b")", {bare("x"), quoted("say \"hi\""), quoted("a\\b")}},
        // Backslashes are ordinary characters outside quotes.
        {R"(x a\b)", {bare("x"), bare("a\\b")}},
        {"frames 5\r", {bare("frames"), bare("5")}},
        {"load \"Çekici Üç\" ünlü", {bare("load"), quoted("Çekici Üç"), bare("ünlü")}},
    };
    for (const LexCase& c : cases) {
        ScenarioLexer lexer(c.line);
        // An empty line or a lone comment is valid: it gives no tokens and no error, so ok() has
        // to be checked apart from the token list.
        EXPECT_TRUE(lexer.ok()) << c.line << ": " << lexer.error();
        EXPECT_EQ(lexer.tokens(), c.tokens) << c.line;
    }
}

TEST(ScenarioLexer, ReportsMalformedLines) {
    // A bad escape is reported with its whole character: ü takes two bytes in UTF-8, and quoting
    // just the first would make the message itself invalid. The byte ff never occurs in UTF-8, and
    // c3 announces a second byte that does not come.
    const std::pair<std::string, std::string> cases[] = {
        {"load \"Main Menu", "unterminated quoted string"},
        {"load \"ends in backslash\\", "unterminated quoted string"},
        {R"(load "a\nb")", R"(bad escape \n in quoted string (only \" and \\))"},
        {"load \"a\\ü\"", R"(bad escape \ü in quoted string (only \" and \\))"},
        {"load \"a\"b", "text right after a closing quote (separate tokens with a space)"},
        {"load a\"b\"", "stray quote in 'a\"' (quote the whole token)"},
        {"load \xff", "line is not valid UTF-8"},
        {"load \xc3", "line is not valid UTF-8"},
        {"load \xc0\xaf", "line is not valid UTF-8"},              // overlong '/'
        {"load \xed\xa0\x80", "line is not valid UTF-8"},          // surrogate
        {"load \"\xf4\x90\x80\x80\"", "line is not valid UTF-8"},  // above U+10FFFF
    };
    for (const auto& [line, error] : cases) {
        ScenarioLexer lexer(line);
        EXPECT_FALSE(lexer.ok()) << line;
        EXPECT_EQ(lexer.error(), error) << line;
        // Tokens read before the fault are dropped too: `load` is fine in these lines, yet it must
        // not be returned.
        EXPECT_TRUE(lexer.tokens().empty()) << line;
    }
}

}  // namespace
}  // namespace haulroad::scenario
