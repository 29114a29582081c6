// Reads one TOML file of the content, turning a missing or malformed file into a located error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "scenes/ContentError.h"
#include "scenes/SourceFile.h"

namespace haulroad {

class TomlFile {
  public:
    /// A content file larger than this is refused: no scene or level comes near it.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;

    /// Parses `root`/`rel`, a regular file of at most kMaxFileBytes; on failure appends
    /// "rel:line: ..." to `errors` and returns nothing. A file that was read is added to `sources`
    /// (when given) with the size and hash of the bytes that were parsed.
    static std::optional<toml::table> parse(const std::filesystem::path& root, const std::string& rel,
                                            std::vector<ContentError>& errors,
                                            std::vector<SourceFile>* sources = nullptr);
    static int line(const toml::node& n) { return static_cast<int>(n.source().begin.line); }
    /// A single-line value of a file parsed here as its file spells it (`3e7`, `0x10`), so that
    /// messages show what the designer wrote; nothing when the text is not at hand.
    static std::optional<std::string> written(const toml::node& n);
};

}  // namespace haulroad
