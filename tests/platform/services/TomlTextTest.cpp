/*
 * Checks how TOML text with non-ASCII characters is sorted into acceptable and malformed, at three
 * levels. The scanner alone must give the line and column of the first stray character, or
 * nothing. The parser must turn such a find into the TOML library's own parse error with its
 * place, and the settings reader must in turn report it as a settings error.
 */
#include "platform/services/TomlText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/Settings.h"

namespace haulroad {
namespace {

struct StrayCase {
    const char* text;
    int line;  // 0: nothing stray
    int column;
};

// Non-ASCII text belongs in strings and comments; elsewhere the TOML library's whitespace table
// reaches an unreachable branch for characters such as U+0421 or U+00E9.
TEST(TomlText, FindsANonAsciiCharacterOnlyOutsideStringsAndComments) {
    // Lines and columns count from 1. The less obvious cases: a closing run of five quotes still
    // ends a multi-line string, a backslash before the character is no valid escape, an unclosed
    // one-line string ends at the line break, and a quote straight after a number opens no string.
    // In the last case, 1 is in column 5 and the quote in 6, so the stray is in 7.
    const StrayCase cases[] = {
        {"a = \"caf\xc3\xa9\"\n", 0, 0},
        {"a = 'caf\xc3\xa9'\n", 0, 0},
        {"a = \"\"\"\ncaf\xc3\xa9 \"\" \\\" \"\"\"\nb = 1\n", 0, 0},
        {"a = '''\n\xd0\xa1'''\n", 0, 0},
        {"# caf\xc3\xa9\na = 1 # \xd0\xa1\n", 0, 0},
        {"a = \"say \\\"\xc3\xa9\\\"\"\n", 0, 0},
        {"a = 00000\xd0\xa1\n", 1, 10},
        {"[app]\nDisplayName =00000\xd0\xa1"
         "00\"x\"\n",
         2, 19},
        {"a = \"x\" \xc3\xa9\n", 1, 9},
        {"a = \"\"\"x\"\"\"\"\"\xc3\xa9\n", 1, 14},
        {"\xc3\xa9 = 1\n", 1, 1},
        {"a = \"\"\"x\\\n  \xd0\xa1\"\"\"\n", 2, 3},
        {"a = \"\"\"x\\\xd0\xa1\"\"\"\n", 1, 10},
        {"a = \"x\n\xc3\xa9 = 1\n", 2, 1},
        {"a = [\n  \"\xc3\xa9\",\n  '\xc3\xa9' ]\nb = { c = \"\xc3\xa9\", d.\"\xc3\xa9\" = 1 }\n", 0, 0},
        {"[\"\xc3\xa9\"]\n", 0, 0},
        {"Dime =0\"EEEEE\xc3\xba\n", 1, 14},
        {"a = 1\"\xc3\xba\"\n", 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto stray = firstStrayNonAscii(c.text);
        if (c.line == 0) {
            EXPECT_FALSE(stray.has_value());
        } else {
            // An assert, because the next lines dereference the optional.
            ASSERT_TRUE(stray.has_value());
            EXPECT_EQ(stray->line, static_cast<toml::source_index>(c.line));
            EXPECT_EQ(stray->column, static_cast<toml::source_index>(c.column));
        }
    }
}

TEST(TomlText, AStrayCharacterIsAMalformedFileWithItsPlace) {
    try {
        (void)parseTomlText("a = 1\nb = 2\xd0\xa1\n", "f.toml");
        // FAIL returns from the test, so the check after the catch runs only if the parse was
        // refused.
        FAIL() << "parsed";
    } catch (const toml::parse_error& e) {
        EXPECT_EQ(e.source().begin.line, 2u);
        EXPECT_EQ(*e.source().path, "f.toml");
    }
    // Inside a string the same character must still parse and come back with its bytes unchanged.
    EXPECT_EQ(parseTomlText("a = \"\xd0\xa1\"\n", "f.toml")["a"].value_or(std::string()), "\xd0\xa1");
}

// The input the settings fuzz target found: a settings file, refused as malformed on its line.
TEST(TomlText, TheSettingsReaderRefusesTheFuzzedFile) {
    // The literal is split after the character because a hex escape takes in all the hex digits
    // that follow, and the zeros would become part of it.
    const std::string text =
        "[app]\nDisplayName =00000\xd0\xa1"
        "00\"Canvas/FailedPannel/failed-water\" \"\"\x03\n";
    try {
        (void)Settings::parse(text, "settings.toml");
        FAIL() << "parsed";
    } catch (const SettingsError& e) {
        // A parse error that escaped in the library's own type would not be caught here and would
        // fail the test.
        EXPECT_NE(std::string(e.what()).find("malformed TOML"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace haulroad
