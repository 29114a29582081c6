#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <toml++/toml.h>

namespace haulroad {

/// Where the first byte of a non-ASCII character stands outside any string or comment (1-based line
/// and column in characters), or where one follows a multi-line string's backslash. TOML allows such
/// characters only inside strings and comments; the TOML library's character tables reach an
/// unreachable branch for some of them (Latin-1, Cyrillic, Greek, CJK punctuation) in those places.
std::optional<toml::source_position> firstStrayNonAscii(std::string_view text);

/// toml::parse, refusing first (as a toml::parse_error at its place) text that holds a character
/// the library cannot classify safely; every caller handles the error as any malformed TOML.
toml::table parseTomlText(std::string_view text, std::string_view name);

/// The same for a file (a file that cannot be read is the library's own error, as before).
toml::table parseTomlFile(const std::filesystem::path& file);

}  // namespace haulroad
