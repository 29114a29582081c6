#include "scenes/SourceFile.h"

#include <cstring>

namespace haulroad {
namespace {

constexpr std::uint64_t kPrime1 = 0x9e3779b185ebca87ULL;
constexpr std::uint64_t kPrime2 = 0xc2b2ae3d27d4eb4fULL;

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 33;
    x *= kPrime2;
    x ^= x >> 29;
    return x;
}

}  // namespace

std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t h = kPrime1 ^ (bytes.size() * kPrime2);
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        h = (h ^ mix(word * kPrime1)) * kPrime2;
        h = (h << 31) | (h >> 33);
    }
    std::uint64_t tail = 0;
    if (at < bytes.size()) std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    h = (h ^ mix(tail * kPrime1 + (bytes.size() - at))) * kPrime2;
    return mix(h);
}

SourceFile SourceFile::of(std::string rel, std::string_view bytes) {
    return {std::move(rel), bytes.size(), hashBytes(bytes)};
}

}  // namespace haulroad
