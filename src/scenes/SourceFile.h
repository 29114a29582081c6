// A content file as the loader read it: its path relative to the content root, its size and a
// hash of its bytes, so that a content pack can tell later whether the file is still the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace haulroad {

struct SourceFile {
    std::string rel;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;

    static SourceFile of(std::string rel, std::string_view bytes);
};

/// A 64-bit hash of `bytes` (the xxHash library's XXH3) for noticing changes (an edit, a damaged
/// byte), not for security.
std::uint64_t hashBytes(std::string_view bytes);

}  // namespace haulroad
