// "Did you mean" for every message that names something unknown: a step, a check, a type, a
// field, an operation, an asset, a child. One rule for all of them, so a tester meets the same
// suggestion wherever a name is mistyped.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace haulroad {

/// Edits (insert, delete, replace, swap of two neighbours) that turn `a` into `b`, ASCII letters
/// compared without case.
std::size_t editDistance(std::string_view a, std::string_view b);

/// The candidate nearest to `word` when it is near enough to be a slip of the keyboard: at most a
/// third of the word's letters wrong (at least one), and never a whole-word replacement. A match
/// that differs only in case wins over every other; among equally near candidates the one with
/// fewer case differences wins, then the first in the list. None when `word` is itself a
/// candidate or nothing is near.
std::optional<std::string> closest(std::string_view word, std::span<const std::string> candidates);
std::optional<std::string> closest(std::string_view word, std::span<const std::string_view> candidates);

/// " (did you mean 'X'?)" for the closest candidate, or "" when there is none: appended to a
/// message, it leaves the message's own beginning as it was.
std::string didYouMean(std::string_view word, std::span<const std::string> candidates);
std::string didYouMean(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace haulroad
