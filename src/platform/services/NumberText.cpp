// The one float-to-text conversion; see NumberText.h.
#include "platform/services/NumberText.h"

#include <array>
#include <charconv>

namespace haulroad {
namespace {

template <class T>
std::string shortest(T v) {
    // The longest shortest form of a double is 24 characters ("-2.2250738585072014e-308"), so
    // this buffer always holds it and to_chars cannot run out of room.
    std::array<char, 64> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), result.ptr);
}

}  // namespace

std::string shortestText(float v) {
    return shortest(v);
}

std::string shortestText(double v) {
    return shortest(v);
}

}  // namespace haulroad
