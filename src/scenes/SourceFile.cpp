/*
 * Makes the record of a content file from its bytes: their size, their hash and, given a stamp,
 * whether it counts as settled at this moment.
 */
#include "scenes/SourceFile.h"

#include <xxhash.h>

namespace haulroad {

std::uint64_t hashBytes(std::string_view bytes) {
    return XXH3_64bits(bytes.data(), bytes.size());
}

SourceFile SourceFile::of(std::string rel, std::string_view bytes) {
    return {std::move(rel), bytes.size(), hashBytes(bytes), {}, false};
}

SourceFile SourceFile::of(std::string rel, std::string_view bytes, const FileStamp& stamp) {
    return {std::move(rel), bytes.size(), hashBytes(bytes), stamp, stamp.settled(FileStamp::nowNs())};
}

}  // namespace haulroad
