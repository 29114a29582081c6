// `haulroad prefs`: listing, reading, writing, deleting and resetting a save, and refusing values
// that do not fit their type without touching the store.
#include "app/PrefsTool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/TempDir.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::app {
namespace {

class PrefsToolTest : public ::testing::Test {
  protected:
    int run(const std::function<int(const PrefsTool&)>& call) {
        out.str("");
        err.str("");
        PrefsTool tool(path, out, err);
        return call(tool);
    }

    TempDir dir{"haulroad-prefs-test-"};
    std::filesystem::path path = dir.path() / "prefs.db";
    std::ostringstream out, err;
};

TEST_F(PrefsToolTest, SetThenListGetDeleteReset) {
    EXPECT_EQ(run([](auto& t) { return t.set("Coins", "int", "-250"); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.set("Volume", "float", "0.5"); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.set("Name", "string", "Big \"Red\" Truck"); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.list(); }), 0);
    EXPECT_EQ(out.str(), "Coins int -250\nName string \"Big \\\"Red\\\" Truck\"\nVolume float 0.5\n");

    EXPECT_EQ(run([](auto& t) { return t.get("Name"); }), 0);
    EXPECT_EQ(out.str(), "Big \"Red\" Truck\n");
    EXPECT_EQ(run([](auto& t) { return t.get("Coins"); }), 0);
    EXPECT_EQ(out.str(), "-250\n");

    EXPECT_EQ(run([](auto& t) { return t.remove("Coins"); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.get("Coins"); }), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("Coins is not stored"), std::string::npos) << err.str();

    EXPECT_EQ(run([](auto& t) { return t.reset(); }), 0);
    EXPECT_EQ(run([](auto& t) { return t.list(); }), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(PrefsToolTest, BadValuesAreRefusedAndChangeNothing) {
    ASSERT_EQ(run([](auto& t) { return t.set("Coins", "int", "7"); }), 0);
    struct Case {
        std::string type, value, message;
    };
    const Case cases[] = {
        {"int", "ten", "'ten' is not an int"},      {"int", "2147483648", "'2147483648' is not an int"},
        {"int", "7.5", "'7.5' is not an int"},      {"int", "", "'' is not an int"},
        {"float", "fast", "'fast' is not a float"}, {"float", "inf", "'inf' is not a float"},
        {"float", "1e99", "'1e99' is not a float"}, {"bool", "yes", "unknown type 'bool'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + c.value);
        EXPECT_EQ(run([&](auto& t) { return t.set("Coins", c.type, c.value); }), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    EXPECT_EQ(PrefsStore(path).getInt("Coins"), 7);
}

TEST_F(PrefsToolTest, ReadingAMissingSaveCreatesNothing) {
    EXPECT_EQ(run([](auto& t) { return t.list(); }), 0);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(run([](auto& t) { return t.get("Coins"); }), 1);
    EXPECT_EQ(run([](auto& t) { return t.reset(); }), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace haulroad::app
