// The keys built at run time, the typed defaults, and the saturating arithmetic on stored values.
#include "core/PrefsKeys.h"

#include <gtest/gtest.h>

#include <limits>

#include "CoreFixture.h"
#include "core/SaturatingMath.h"

namespace haulroad {
namespace {

// Compares built key strings with exact literals, reads typed defaults from a store that nothing
// has written to, and runs saturating add and subtract over a table of operand pairs. The key and
// arithmetic tests call plain functions, while the defaults test takes its preference store from
// the fixture.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(PrefsKeysTest, BuiltKeysAreDecimalWithoutSeparatorAndKeepASign) {
    EXPECT_EQ(PrefsKeys::Vehicle(2), "Vehicle2");
    EXPECT_EQ(PrefsKeys::Vehicle(0), "Vehicle0");
    EXPECT_EQ(PrefsKeys::VehicleType(10), "_VehicleType10");
    EXPECT_EQ(PrefsKeys::Vehicle(-1), "Vehicle-1") << "never the key of truck 1";
    EXPECT_EQ(PrefsKeys::VehicleType(kMin), "_VehicleType-2147483648");
}

class PrefsKeysStoreTest : public test::CoreTest {};

TEST_F(PrefsKeysStoreTest, AbsentKeysReadTheirDefaults) {
    EXPECT_EQ(PrefsKeys::LevelNoSummer.read(prefs()), 0);
    EXPECT_FLOAT_EQ(PrefsKeys::SoundVolume.read(prefs()), 1.0f);
    EXPECT_FLOAT_EQ(PrefsKeys::Restart.read(prefs()), 1.0f);
    EXPECT_EQ(PrefsKeys::DailyReward.read(prefs()), "");
    // Written through the typed key but read back by its raw name, so the stored name is pinned
    // along with the value.
    PrefsKeys::DailyReward.write(prefs(), "true");
    EXPECT_EQ(prefs().getString("DailyReward"), "true");
}

TEST(SaturatingMathTest, SumsAndDifferencesStopAtTheLimits) {
    struct Case {
        std::int32_t a, b, sum, difference;
    };
    // 0 - kMin would be 2147483648, one past kMax, and is clamped; -1 - kMin is exactly 2147483647
    // and fits.
    const Case cases[] = {
        {kMax, 300, kMax, kMax - 300},
        {kMax - 300, 300, kMax, kMax - 600},
        {kMin, 1, kMin + 1, kMin},
        {kMin, -1, kMin, kMin + 1},
        {0, kMin, kMin, kMax},
        {-1, kMin, kMin, kMax},
        {5, -3, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(saturatingSub(c.a, c.b), c.difference);
    }
}

}  // namespace
}  // namespace haulroad
