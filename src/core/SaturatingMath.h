// 32-bit arithmetic for values read from the prefs store: they come from outside the program, so
// sums and differences stop at the limits instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

namespace haulroad {

/// The 64-bit value held inside the 32-bit range.
constexpr std::int32_t saturateToInt32(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

/// a + b, held at INT32_MAX or INT32_MIN when the exact sum lies beyond them.
constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    return saturateToInt32(std::int64_t{a} + std::int64_t{b});
}

/// a - b, held at the limits like saturatingAdd.
constexpr std::int32_t saturatingSub(std::int32_t a, std::int32_t b) {
    return saturateToInt32(std::int64_t{a} - std::int64_t{b});
}

}  // namespace haulroad
