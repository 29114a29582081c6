// Settings: the shipped file loads as the defaults, and every kind of bad file or value fails with
// a message naming the file, the line and the key but never a value.
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TestDir.h"

namespace haulroad {
namespace {

// Loads the shipped settings file and edited copies of it, and checks both the values and the
// errors. Each bad case takes the shipped text, swaps or removes one line with editLine(), writes
// the result to a scratch file and expects load() to throw SettingsError. The expected line number
// is found by searching the edited text, so the cases hold no fixed numbers. The default values
// double as a list of strings that must not appear in an error message.
const std::filesystem::path kShipped = test::sourceRoot() / "config" / "settings.toml";

// Serves both for comparing two Settings and for the leak check on error messages. A field left
// empty would fail that leak check, since find() on an empty string matches at 0. The reward type
// and amount are not in the list and are compared separately.
std::vector<std::string> allValues(const Settings& s) {
    return {s.displayName,  s.bannerUnitId, s.interstitialUnitId,       s.rewardedVideoUnitId,
            s.AdsGameID,    s.SecondSdkKey, s.secondInterstitialUnitId, s.InitGameId,
            s.ScriptGameId, s.MenuGameId,   s.GameplayRateLink,         s.MainMenuRateLink,
            s.MoreGamesLink};
}

TEST(SettingsTest, ShippedFileLoadsAsTheDefaults) {
    Settings loaded = Settings::load(kShipped);
    EXPECT_EQ(allValues(loaded), allValues(Settings::defaults()));
    EXPECT_EQ(loaded.displayName, "Haulroad");
    EXPECT_EQ(loaded.SecondSdkKey.size(), 86u);
    EXPECT_NE(loaded.GameplayRateLink, loaded.MainMenuRateLink);
    EXPECT_NE(loaded.InitGameId, loaded.ScriptGameId);
    EXPECT_NE(loaded.ScriptGameId, loaded.MenuGameId);
    EXPECT_EQ(loaded.RewardType, Settings::defaults().RewardType);
    EXPECT_EQ(loaded.rewardAmount(), Settings::defaults().rewardAmount());
    EXPECT_GT(loaded.rewardAmount(), 0.0);
}

// Replaces the line that starts with `key =` (the first one after `[table]`) in the shipped text.
std::string editLine(const std::string& text, const std::string& table, const std::string& key,
                     const std::string& replacement) {
    std::istringstream in(text);
    std::string line;
    std::string out;
    bool inTable = false;
    bool done = false;
    while (std::getline(in, line)) {
        // Each table header switches the flag again, so a key of the same name in another table is
        // left alone.
        if (!line.empty() && line[0] == '[') inTable = line == "[" + table + "]";
        // rfind() with position 0 is a prefix test. The " =" after the key keeps a longer key with
        // the same beginning from matching, and exactly one space is expected there.
        if (!done && inTable && line.rfind(key + " =", 0) == 0) {
            done = true;
            // Skipping the append removes the line altogether, so the lines after it move up by
            // one.
            if (replacement.empty()) continue;
            line = replacement;
        }
        out += line + "\n";
    }
    // A key that is not found fails the test here; otherwise the text would come back unedited and
    // the case would test nothing. An ASSERT cannot be used, because the function returns a value.
    EXPECT_TRUE(done) << "no line " << key << " in [" << table << "]";
    return out;
}

// Counts from 1 and returns the first line that begins with the given text, in whatever table it
// stands. 0 means no match, which is never a real line number.
int lineNumberOf(const std::string& text, const std::string& start) {
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.rfind(start, 0) == 0) return n;
    return 0;
}

TEST(SettingsTest, BadValuesNameFileLineAndKeyButNeverTheValue) {
    struct Case {
        const char* name;
        const char* table;
        const char* key;
        std::string line;    // the new line; empty removes the key
        std::string secret;  // the bad value, which must not show
        const char* errorKey;
    };
    // 1 + 84 = 85 characters, one short of the 86 that the shipped key has.
    const std::string key85 = "K" + std::string(84, 'q');
    // The table and key columns choose the line to replace, while errorKey is what the message
    // must name. They differ for the unknown key: the MoreGamesLink line becomes MoreGameLink, and
    // the misspelt name is the one reported.
    const Case cases[] = {
        {"wrong type", "third_ad_sdk", "MenuGameId", "MenuGameId = 7654321", "7654321",
         "third_ad_sdk.MenuGameId"},
        {"too short", "first_ad_sdk", "AdsGameID", "AdsGameID = \"4321\"", "4321", "first_ad_sdk.AdsGameID"},
        {"key too short", "second_ad_sdk", "SecondSdkKey", "SecondSdkKey = \"" + key85 + "\"", key85,
         "second_ad_sdk.SecondSdkKey"},
        {"upper hex", "second_ad_sdk", "InterstitialUnitId", "InterstitialUnitId = \"ABCDEF0123456789\"",
         "ABCDEF0123456789", "second_ad_sdk.InterstitialUnitId"},
        {"bad unit id", "first_ad_sdk", "BannerUnitId", "BannerUnitId = \"unit-12345/678\"", "unit-12345/678",
         "first_ad_sdk.BannerUnitId"},
        {"not a link", "links", "MoreGamesLink", "MoreGamesLink = \"store page please\"", "store page please",
         "links.MoreGamesLink"},
        {"same game id", "third_ad_sdk", "ScriptGameId", "ScriptGameId = \"0000001\"", "0000001",
         "third_ad_sdk.ScriptGameId"},
        {"unknown key", "links", "MoreGamesLink", "MoreGameLink = \"https://example.invalid/x\"",
         "https://example.invalid/x", "links.MoreGameLink"},
        {"malformed", "second_ad_sdk", "SecondSdkKey", "SecondSdkKey = \"sekrit_unterminated",
         "sekrit_unterminated", "second_ad_sdk.SecondSdkKey"},
        {"missing", "app", "DisplayName", "", "", "app.DisplayName"},
        {"reward of nothing", "first_ad_sdk", "RewardAmount", "RewardAmount = \"0.000\"", "0.000",
         "first_ad_sdk.RewardAmount"},
        {"reward in words", "first_ad_sdk", "RewardAmount", "RewardAmount = \"twelve\"", "twelve",
         "first_ad_sdk.RewardAmount"},
        {"reward below zero", "first_ad_sdk", "RewardAmount", "RewardAmount = \"-5\"", "-5",
         "first_ad_sdk.RewardAmount"},
        {"reward point only", "first_ad_sdk", "RewardAmount", "RewardAmount = \"3.\"", "3.",
         "first_ad_sdk.RewardAmount"},
        {"reward type of two words", "first_ad_sdk", "RewardType", "RewardType = \"gold bars\"", "gold bars",
         "first_ad_sdk.RewardType"},
    };
    const std::string shipped = test::readFile(kShipped);
    const auto dir = test::scratchDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = editLine(shipped, c.table, c.key, c.line);
        // The case name becomes part of the path, and the path is part of the message, so a name
        // must not contain its own bad value.
        const auto file = dir / (std::string(c.name) + ".toml");
        test::writeFile(file, text);
        try {
            Settings::load(file);
            // This failure is not fatal, so the remaining cases still run when one file loads by
            // mistake.
            ADD_FAILURE() << "loaded";
        } catch (const SettingsError& e) {
            const std::string msg = e.what();
            // A removed key has no line of its own, so the error is expected at its table's
            // header: for the missing DisplayName that is the line starting with "[app]".
            const int line = lineNumberOf(text, c.line.empty() ? std::string("[") + c.table + "]" : c.line);
            EXPECT_EQ(msg.rfind(file.string() + ":" + std::to_string(line) + ": ", 0), 0u) << msg;
            EXPECT_EQ(e.line(), line);
            EXPECT_NE(msg.find(c.errorKey), std::string::npos) << msg;
            if (!c.secret.empty()) {
                EXPECT_EQ(msg.find(c.secret), std::string::npos) << msg;
            }
            // Even the good values from the untouched lines must stay out. The search covers the
            // whole message, including the path.
            for (const auto& v : allValues(Settings::defaults()))
                EXPECT_EQ(msg.find(v), std::string::npos) << msg;
        }
    }
}

TEST(SettingsTest, MissingFileOrTableIsAnErrorNamingIt) {
    const auto dir = test::scratchDir();
    try {
        Settings::load(dir / "absent.toml");
        ADD_FAILURE() << "loaded";
    } catch (const SettingsError& e) {
        // With no file there is no line to name, so the whole message is just the path and the
        // reason.
        EXPECT_EQ(std::string(e.what()), (dir / "absent.toml").string() + ": no such settings file");
    }

    // An empty file exists and parses, so the error comes from the first thing found missing: the
    // table [app], reported under the key app.DisplayName.
    test::writeFile(dir / "empty.toml", "");
    try {
        Settings::load(dir / "empty.toml");
        ADD_FAILURE() << "loaded";
    } catch (const SettingsError& e) {
        EXPECT_EQ(e.key(), "app.DisplayName");
        EXPECT_NE(std::string(e.what()).find("missing table [app]"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace haulroad
