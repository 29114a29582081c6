// The one float-to-text conversion: shortest, exact on reading back, the same for every caller.
#include "platform/services/NumberText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace haulroad {
namespace {

TEST(NumberTextTest, FloatsPrintTheirShortestExactForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {3.0f, "3"},  // a whole number has no decimal point
        {2.5f, "2.5"},
        {0.1f, "0.1"},  // not the digits of the double nearest to 0.1f
        {1.0f / 3.0f, "0.33333334"},
        {-45.75f, "-45.75"},
        {1e21f, "1e+21"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(shortestText(c.value), c.text);
}

TEST(NumberTextTest, DoublesPrintTheirShortestExactForm) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {43200.0, "43200"},
        {1.5, "1.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {-std::numeric_limits<double>::min(), "-2.2250738585072014e-308"},  // the longest form
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(shortestText(c.value), c.text);
}

TEST(NumberTextTest, TheTextReadsBackAsTheSameValue) {
    for (float f : {0.1f, 16.666666f, 1e-7f, 123456.79f, -3.4028235e38f}) {
        EXPECT_EQ(std::strtof(shortestText(f).c_str(), nullptr), f) << shortestText(f);
    }
    for (double d : {0.1, 1.0 / 60.0, 1e300, -5e-324}) {
        EXPECT_EQ(std::strtod(shortestText(d).c_str(), nullptr), d) << shortestText(d);
    }
}

}  // namespace
}  // namespace haulroad
