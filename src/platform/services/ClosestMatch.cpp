/*
 * Picks, from a list of names, the one that takes the fewest edits to reach from a mistyped word.
 * Both closest() overloads run one template, which measures each candidate without case first and
 * with case only to settle ties. didYouMean() passes the result of closest() on to be worded as a
 * hint. Nothing is kept between calls.
 */
#include "platform/services/ClosestMatch.h"

#include <algorithm>
#include <vector>

namespace haulroad {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Optimal string alignment: a swapped pair of letters is one slip, not two.
std::size_t distance(std::string_view a, std::string_view b, bool ignoreCase) {
    const auto same = [ignoreCase](char x, char y) { return ignoreCase ? lower(x) == lower(y) : x == y; };
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::size_t> prev2(m + 1), prev(m + 1), cur(m + 1);
    for (std::size_t j = 0; j <= m; ++j) prev[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            // The swap steps back two rows and two columns, so both indexes must be past 1. "tpye"
            // to "type" costs 1 here instead of 2 replacements.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
        // Afterwards prev holds the row just filled and prev2 the one before it; cur gets the
        // oldest buffer, which the next pass overwrites in full. The result is therefore read from
        // prev, also when `a` is empty and no row was filled.
        std::swap(prev2, prev);
        std::swap(prev, cur);
    }
    return prev[m];
}

template <class Name>
std::optional<std::string> closestOf(std::string_view word, std::span<const Name> candidates) {
    // Integer division: 4 letters allow 1 edit, 6 allow 2; a word of 2 would get 0 and is raised
    // to 1.
    const std::size_t limit = std::max<std::size_t>(1, word.size() / 3);
    const Name* best = nullptr;
    std::size_t bestDistance = 0, bestCaseDistance = 0;
    for (const Name& c : candidates) {
        const std::string_view name(c);
        if (name == word) return std::nullopt;
        const std::size_t d = distance(word, name, true);
        // A slip leaves something of the word: "a" is no suggestion for "b".
        if (d > limit || d >= std::max(word.size(), name.size())) continue;
        const std::size_t caseDistance = distance(word, name, false);
        // Strict comparisons keep the earlier candidate on a full tie. For "Stpe", both "step" and
        // "Step" are 1 edit away without case; with case they are 2 and 1, so "Step" wins wherever
        // it stands.
        if (best == nullptr || d < bestDistance || (d == bestDistance && caseDistance < bestCaseDistance)) {
            best = &c;
            bestDistance = d;
            bestCaseDistance = caseDistance;
        }
    }
    if (best == nullptr) return std::nullopt;
    return std::string(std::string_view(*best));
}

std::string suggestion(const std::optional<std::string>& name) {
    return name ? " (did you mean '" + *name + "'?)" : std::string();
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b) {
    return distance(a, b, true);
}

std::optional<std::string> closest(std::string_view word, std::span<const std::string> candidates) {
    return closestOf(word, candidates);
}

std::optional<std::string> closest(std::string_view word, std::span<const std::string_view> candidates) {
    return closestOf(word, candidates);
}

std::string didYouMean(std::string_view word, std::span<const std::string> candidates) {
    return suggestion(closest(word, candidates));
}

std::string didYouMean(std::string_view word, std::span<const std::string_view> candidates) {
    return suggestion(closest(word, candidates));
}

}  // namespace haulroad
