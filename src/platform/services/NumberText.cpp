// The one float-to-text conversion and the one text-to-float reader; see NumberText.h.
#include "platform/services/NumberText.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <version>

// libstdc++ 11 and later convert floats themselves; libc++ 14 (emscripten's) declares them deleted.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define HAULROAD_FLOAT_CHARCONV 1
#else
#define HAULROAD_FLOAT_CHARCONV 0
#endif

namespace haulroad {
namespace {

#if HAULROAD_FLOAT_CHARCONV
template <class T>
std::string shortest(T v) {
    // The longest shortest form of a double is 24 characters ("-2.2250738585072014e-308"), so
    // this buffer always holds it and to_chars cannot run out of room.
    std::array<char, 64> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), result.ptr);
}

template <class T>
NumberRead read(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return {static_cast<std::size_t>(ptr - text.data()), ec};
}
#endif

template <class T>
T parseC(const char* s, char** end) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(s, end);
    } else {
        return std::strtod(s, end);
    }
}

template <class T>
std::string printfShortest(T v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that read back as v; printf rounds correctly, so the first
    // precision that does is the shortest.
    std::array<char, 64> buf{};
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(buf.data(), buf.size(), "%.*e", digits - 1, static_cast<double>(v));
        if (parseC<T>(buf.data(), nullptr) == v) break;
    }
    // buf is [-]d[.ddd]e(+|-)dd: split it into the sign, the digits and the decimal exponent.
    const char* p = buf.data();
    std::string sign;
    if (*p == '-') {
        sign = "-";
        ++p;
    }
    std::string digits;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    const int absExp = exponent < 0 ? -exponent : exponent;
    scientific += exponent < 0 ? "e-" : "e+";
    if (absExp < 10) scientific += '0';
    scientific += std::to_string(absExp);

    std::string fixed;
    const auto n = static_cast<int>(digits.size());
    if (exponent >= n - 1) {
        // A whole number: every way of writing its integer part is as long, and the exact digits
        // are the closest of them ("123456792", not "123456790").
        std::array<char, 400> whole{};
        std::snprintf(whole.data(), whole.size(), "%.0f", std::fabs(static_cast<double>(v)));
        fixed = whole.data();
    } else if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent + 1);
        fixed = digits.substr(0, whole) + "." + digits.substr(whole);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // The shorter of the two forms, the plain one on a tie, as std::to_chars chooses.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

template <class T>
NumberRead strtodRead(std::string_view text, T& out) {
    // strtod also takes leading space, a plus sign and hex; from_chars takes none of them, so they
    // are turned away (or, for "0x", read as the 0 before the x) before strtod sees the text.
    const std::size_t body = !text.empty() && text.front() == '-' ? 1 : 0;
    if (body >= text.size()) return {0, std::errc::invalid_argument};
    const char first = text[body];
    const bool numeric = isDigit(first) || first == '.';
    const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N';
    if (!numeric && !word) return {0, std::errc::invalid_argument};
    if (first == '0' && body + 1 < text.size() && (text[body + 1] == 'x' || text[body + 1] == 'X')) {
        out = body ? -T(0) : T(0);
        return {body + 1, std::errc{}};
    }
    const std::string copy(text);  // strtod needs the end marked
    char* end = nullptr;
    errno = 0;
    const T v = parseC<T>(copy.c_str(), &end);
    const auto used = static_cast<std::size_t>(end - copy.c_str());
    if (used == 0) return {0, std::errc::invalid_argument};
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {used, std::errc::result_out_of_range};
    out = v;
    return {used, std::errc{}};
}

}  // namespace

std::string shortestTextByPrintf(float v) {
    return printfShortest(v);
}
std::string shortestTextByPrintf(double v) {
    return printfShortest(v);
}
NumberRead readFloatTextByStrtod(std::string_view text, float& out) {
    return strtodRead(text, out);
}
NumberRead readFloatTextByStrtod(std::string_view text, double& out) {
    return strtodRead(text, out);
}

#if HAULROAD_FLOAT_CHARCONV
std::string shortestText(float v) {
    return shortest(v);
}
std::string shortestText(double v) {
    return shortest(v);
}
NumberRead readFloatText(std::string_view text, float& out) {
    return read(text, out);
}
NumberRead readFloatText(std::string_view text, double& out) {
    return read(text, out);
}
#else
std::string shortestText(float v) {
    return printfShortest(v);
}
std::string shortestText(double v) {
    return printfShortest(v);
}
NumberRead readFloatText(std::string_view text, float& out) {
    return strtodRead(text, out);
}
NumberRead readFloatText(std::string_view text, double& out) {
    return strtodRead(text, out);
}
#endif

}  // namespace haulroad
