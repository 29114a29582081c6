// The one float-to-text conversion: shortest, exact on reading back, the same for every caller.
#include "platform/services/NumberText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

namespace haulroad {
namespace {

TEST(NumberTextTest, NumbersPrintTheirShortestExactForm) {
    struct Case {
        std::string text;  // what shortestText gave
        const char* expected;
    };
    const Case cases[] = {
        {shortestText(0.0f), "0"},
        {shortestText(-0.0f), "-0"},
        {shortestText(3.0f), "3"},  // a whole number has no decimal point
        {shortestText(2.5f), "2.5"},
        {shortestText(0.1f), "0.1"},  // not the digits of the double nearest to 0.1f
        {shortestText(1.0f / 3.0f), "0.33333334"},
        {shortestText(-45.75f), "-45.75"},
        {shortestText(1e21f), "1e+21"},
        {shortestText(std::numeric_limits<float>::max()), "3.4028235e+38"},
        {shortestText(std::numeric_limits<float>::denorm_min()), "1e-45"},
        {shortestText(std::numeric_limits<float>::quiet_NaN()), "nan"},
        {shortestText(std::numeric_limits<float>::infinity()), "inf"},
        {shortestText(-std::numeric_limits<float>::infinity()), "-inf"},
        {shortestText(43200.0), "43200"},
        {shortestText(1.5), "1.5"},
        {shortestText(1.0 / 3.0), "0.3333333333333333"},
        {shortestText(static_cast<double>(0.1f)), "0.10000000149011612"},
        {shortestText(-std::numeric_limits<double>::min()), "-2.2250738585072014e-308"},  // the longest form
        {shortestText(std::numeric_limits<double>::quiet_NaN()), "nan"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].text, cases[i].expected) << "case " << i;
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
