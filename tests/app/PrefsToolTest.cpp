// `haulroad prefs`: listing, reading, writing, deleting and resetting a save, and refusing values
// that do not fit their type or their key without touching the store.
#include "app/PrefsTool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/TempDir.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::app {
namespace {

// Drives the prefs commands in-process against a save in a temporary folder and checks three
// things: the exit code, the text on the two streams and what the store holds afterwards. Each
// command goes through run(), which builds a new PrefsTool over the same path, so one command sees
// an earlier one's work only through the file. The streams hold the latest command's text, so a
// test must read them before it calls run() again. Exit code 0 means done, 1 that the key is not
// stored and 2 that the arguments were refused.
class PrefsToolTest : public ::testing::Test {
  protected:
    // Both streams are emptied first, so an exact comparison sees one command's output and not
    // what was left by the set() calls before it. The tool arrives as a const reference; the
    // tests' `auto& t` lambdas deduce that, so they can call const operations only.
    int run(const std::function<int(const PrefsTool&)>& call, PrefsTool::Options options = {}) {
        out.str("");
        err.str("");
        PrefsTool tool(path, out, err, options);
        return call(tool);
    }

    // Must stay above path: members are initialised in declaration order, and path is built from
    // dir.path().
    TempDir dir{"haulroad-prefs-test-"};
    std::filesystem::path path = dir.path() / "prefs.db";
    std::ostringstream out, err;
};

TEST_F(PrefsToolTest, SetThenListGetDeleteReset) {
    EXPECT_EQ(run([](auto& t) { return t.set("Game_Coins", "int", "-250"); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.set("SoundVolume", "float", "0.5"); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.set("DailyReward", "string", "Big \"Red\" Truck"); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.list(); }), 0);
    // The listing is ordered by key, not by time of writing: Game_Coins was set first but comes
    // second. Strings are quoted with inner quotes escaped, which keeps each entry on one line.
    EXPECT_EQ(out.str(),
              "DailyReward string \"Big \\\"Red\\\" Truck\"\nGame_Coins int -250\nSoundVolume float 0.5\n");

    // Unlike list(), get() prints the bare value, without the outer quotes or backslashes.
    EXPECT_EQ(run([](auto& t) { return t.get("DailyReward"); }), 0);
    EXPECT_EQ(out.str(), "Big \"Red\" Truck\n");
    EXPECT_EQ(run([](auto& t) { return t.get("Game_Coins"); }), 0);
    EXPECT_EQ(out.str(), "-250\n");

    EXPECT_EQ(run([](auto& t) { return t.remove("Game_Coins"); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.get("Game_Coins"); }), 1);
    // Nothing goes to stdout for an absent key, so a caller can tell it from a stored empty string
    // by exit code and output.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("Game_Coins is not stored"), std::string::npos) << err.str();
    EXPECT_EQ(run([](auto& t) { return t.remove("Game_Coins"); }), 1) << "deleting an absent key";
    EXPECT_NE(err.str().find("Game_Coins is not stored in " + path.string()), std::string::npos) << err.str();

    EXPECT_EQ(run([](auto& t) { return t.reset(); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.list(); }), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(PrefsToolTest, BadValuesAreRefusedAndChangeNothing) {
    ASSERT_EQ(run([](auto& t) { return t.set("Game_Coins", "int", "7"); }), 0);
    struct Case {
        std::string type, value, message;
    };
    // The numbers sit just outside what the type holds: 2147483648 is one more than the largest
    // 32-bit int, and 1e99 is beyond a float. An infinity is refused although C's own number
    // parsing would accept it.
    const Case cases[] = {
        {"int", "ten", "'ten' is not an int"},      {"int", "2147483648", "'2147483648' is not an int"},
        {"int", "7.5", "'7.5' is not an int"},      {"int", "", "'' is not an int"},
        {"float", "fast", "'fast' is not a float"}, {"float", "inf", "'inf' is not a float"},
        {"float", "1e99", "'1e99' is not a float"}, {"bool", "yes", "unknown type 'bool'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + c.value);
        EXPECT_EQ(run([&](auto& t) { return t.set("Game_Coins", c.type, c.value); }), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    // Reads through PrefsStore rather than the tool, so the check does not depend on the tool's
    // own get(). The 7 must outlive all eight refusals.
    EXPECT_EQ(PrefsStore(path).getInt("Game_Coins"), 7);
}

// The game reads each key as one type; any other type reads as absent and the game then writes
// its default over the player's value.
TEST_F(PrefsToolTest, KeysMustBeKnownAndGetTheirOwnType) {
    ASSERT_EQ(run([](auto& t) { return t.set("Game_Coins", "int", "900"); }), 0);
    struct Case {
        std::string key, type, value;
        // Force lets an unknown key through, as with zzzz, but overrides neither a known key's
        // type nor the ban on an empty key.
        bool force;
        int exit;
        std::string message;  // on err; empty when the set goes through
    };
    // The rows share one store and run in order. Numbered keys are matched by pattern: Vehicle3
    // and Vehicle-1 pass, while Vehicle03 is refused for its leading zero.
    const Case cases[] = {
        {"Game_Coins", "float", "1e9", false, 2, "Game_Coins is an int key"},
        {"Game_Coins", "string", "lots", false, 2, "Game_Coins is an int key"},
        {"Game_Coins", "float", "1e9", true, 2, "Game_Coins is an int key"},
        {"SoundVolume", "int", "1", false, 2, "SoundVolume is a float key"},
        {"Game_coins", "int", "5", false, 2, "did you mean Game_Coins?"},
        {"LevelNoSumer", "int", "5", false, 2, "did you mean LevelNoSummer?"},
        {"zzzz", "int", "1", false, 2, "Keys the game knows:\n  LevelNoSummer int\n"},
        {"Vehicle03", "int", "0", false, 2, "_VehicleTypeN int"},
        {"", "int", "1", false, 2, "prefs set: the key is empty"},
        {"", "int", "1", true, 2, "prefs set: the key is empty"},
        {"zzzz", "string", "mine", true, 0, ""},
        {"Vehicle3", "int", "0", false, 0, ""},
        {"_VehicleType12", "int", "0", false, 0, ""},
        {"Vehicle-1", "int", "0", false, 0, ""},
        {"DailyReward", "string", "true", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.type + " " + c.value + (c.force ? " --force" : ""));
        PrefsTool::Options o;
        o.force = c.force;
        EXPECT_EQ(run([&](auto& t) { return t.set(c.key, c.type, c.value); }, o), c.exit);
        if (c.message.empty()) {
            EXPECT_EQ(err.str(), "");
            EXPECT_TRUE(PrefsStore(path).hasKey(c.key));
        } else {
            EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        }
    }
    EXPECT_EQ(PrefsStore(path).getInt("Game_Coins"), 900);
    // Keys are case-sensitive, so a refused misspelling must not have left a second key beside
    // Game_Coins.
    EXPECT_FALSE(PrefsStore(path).hasKey("Game_coins"));
    EXPECT_EQ(run([](auto& t) { return t.get(""); }), 2);
    EXPECT_EQ(run([](auto& t) { return t.remove(""); }), 2);
}

TEST_F(PrefsToolTest, JsonForScripts) {
    ASSERT_EQ(run([](auto& t) { return t.set("Game_Coins", "int", "300"); }), 0);
    ASSERT_EQ(run([](auto& t) { return t.set("SoundVolume", "float", "0.25"); }), 0);
    ASSERT_EQ(run([](auto& t) { return t.set("DailyReward", "string", "say \"hi\""); }), 0);
    PrefsTool::Options json;
    json.json = true;
    EXPECT_EQ(run([](auto& t) { return t.list(); }, json), 0);
    // Both sides are parsed before comparing, so spacing and key order in the output do not
    // matter.
    EXPECT_EQ(nlohmann::json::parse(out.str()),
              nlohmann::json::parse(R"({"DailyReward": {"type": "string", "value": "say \"hi\""},
                                        "Game_Coins": {"type": "int", "value": 300},
                                        "SoundVolume": {"type": "float", "value": 0.25}})"));
    EXPECT_EQ(run([](auto& t) { return t.get("Game_Coins"); }, json), 0);
    EXPECT_EQ(nlohmann::json::parse(out.str()),
              nlohmann::json::parse(R"({"key": "Game_Coins", "type": "int", "value": 300})"));
    EXPECT_EQ(run([](auto& t) { return t.get("Mission"); }, json), 1);
    EXPECT_EQ(out.str(), "");
}

TEST_F(PrefsToolTest, ReadingAMissingSaveCreatesNothing) {
    EXPECT_EQ(run([](auto& t) { return t.list(); }), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(run([](auto& t) { return t.get("Coins"); }), 1);
    EXPECT_EQ(run([](auto& t) { return t.reset(); }), 0);
    // Checked after the reset as well: neither reading nor resetting may create the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace haulroad::app
