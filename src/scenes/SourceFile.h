// A content file as the loader read it: its path relative to the content root, its size and a
// hash of its bytes, and its stamp from just before they were read, so that a content pack can tell
// later whether the file is still the same: by the stamp alone when it is the same settled stamp,
// else by reading and hashing the bytes again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/InputFile.h"

namespace haulroad {

struct SourceFile {
    std::string rel;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    FileStamp stamp;
    /// Whether the stamp alone shows the file unchanged (FileStamp::settled when it was taken); a
    /// file without a stamp (made in memory) is checked by its bytes.
    bool settled = false;

    static SourceFile of(std::string rel, std::string_view bytes);
    /// A file read just after `stamp` was taken of it.
    static SourceFile of(std::string rel, std::string_view bytes, const FileStamp& stamp);
};

/// A 64-bit hash of `bytes` (the xxHash library's XXH3) for noticing changes (an edit, a damaged
/// byte), not for security.
std::uint64_t hashBytes(std::string_view bytes);

}  // namespace haulroad
