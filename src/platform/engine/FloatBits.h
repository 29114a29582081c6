// A float's bit pattern, for "has this value changed" tests that must tell -0 from 0 and see a
// NaN as equal to itself, which == does not.
#pragma once

#include <cstdint>
#include <cstring>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace haulroad {

inline std::uint32_t floatBits(float f) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<std::uint32_t>(f);
#else  // libc++ before 16 (the browser build's) has no bit_cast; memcpy is its defined form
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
#endif
}

}  // namespace haulroad
