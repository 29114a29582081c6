// The one float-to-text conversion: shortest, exact on reading back, the same for every caller.
#include "platform/services/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The printf form stands in for std::to_chars where the standard library lacks it (the browser
// build), so a run there writes the same journal and dump: it must agree on every kind of value.
template <class T, class Bits>
std::vector<T> sampleValues(std::uint64_t seed) {
    std::vector<T> values;
    for (int e = std::numeric_limits<T>::min_exponent10 - 8; e <= std::numeric_limits<T>::max_exponent10;
         ++e) {
        for (T m : {T(1), T(1.5), T(9.999), T(123456789)}) values.push_back(m * std::pow(T(10), T(e)));
    }
    // Where the plain and the scientific forms swap (their lengths tie or cross).
    // clang-format off
    for (T v : {T(1e-5), T(1e-4), T(0.00012), T(0.001), T(1e15), T(1e16), T(1.2e16), T(1e17), T(100000),
                T(1000000), T(1230000), T(0.5), T(2), T(1) / T(3), std::numeric_limits<T>::min(),
                std::numeric_limits<T>::max(), std::numeric_limits<T>::denorm_min(),
                std::numeric_limits<T>::epsilon(), std::numeric_limits<T>::infinity(),
                std::numeric_limits<T>::quiet_NaN()})
        values.push_back(v);
    // clang-format on
    std::mt19937_64 rng(seed);  // any bit pattern: subnormals, NaNs and all exponents alike
    for (int i = 0; i < 20000; ++i) {
        const auto bits = static_cast<Bits>(rng());
        T v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i) values.push_back(-values[i]);
    return values;
}

TEST(NumberTextTest, ThePrintfFormIsTheTextOfToChars) {
    for (float f : sampleValues<float, std::uint32_t>(7)) {
        ASSERT_EQ(shortestTextByPrintf(f), shortestText(f)) << "float " << shortestText(f);
    }
    for (double d : sampleValues<double, std::uint64_t>(11)) {
        ASSERT_EQ(shortestTextByPrintf(d), shortestText(d)) << "double " << shortestText(d);
    }
}

template <class T>
void expectSameRead(const std::string& text) {
    T native = T(42), fallback = T(42);  // left as they are when nothing is read
    const NumberRead a = readFloatText(text, native);
    const NumberRead b = readFloatTextByStrtod(text, fallback);
    EXPECT_EQ(b.used, a.used) << "'" << text << "'";
    EXPECT_EQ(b.ec, a.ec) << "'" << text << "'";
    EXPECT_EQ(shortestText(fallback), shortestText(native)) << "'" << text << "'";
}

TEST(NumberTextTest, TheStrtodReaderReadsAsFromChars) {
    // clang-format off
    const char* texts[] = {
        "1", "-2.5", ".5", "5.", "0.1", "1e3", "1E-3", "1e", "1e+", "2.5e-x", "1.5x", "007",
        "+1", " 1", "\t1", "0x10", "-0x1p3", "0X", "inf", "-inf", "INF", "infinity", "infx",
        "nan", "-nan", "nan(123)", "NaN", "", "-", ".", "-.", "e5", "abc",
        "3.4028234e38", "3.5e38", "1e39", "-1e39", "1e-30", "1e-40", "1e-50", "1e309", "1e-400",
        "123456789012345678901234567890", "0.000000000000000000000000000000000000000000001",
    };
    // clang-format on
    for (const char* t : texts) {
        expectSameRead<float>(t);
        expectSameRead<double>(t);
    }
}

}  // namespace
}  // namespace haulroad
