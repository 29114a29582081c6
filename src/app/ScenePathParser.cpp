// The path syntax of the scenario language: `Root/Child/#k`, `~Name`, `@Type` and `@Type.field`.
#include <algorithm>
#include <charconv>

#include "app/Scenario.h"

namespace haulroad::scenario {

// Compares ASCII ranges directly, so the result does not depend on the locale. `_a1` passes; `1a`
// and the empty name do not.
bool isIdentifier(std::string_view name) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name.front())) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// Takes one segment per pass and returns either the whole path or the message for the first error.
// `A/#2` becomes a Root named A, then an Index of 2.
std::variant<ScenePath, std::string> parseScenePath(std::string_view token) {
    ScenePath path;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = token.find('/', start);
        const std::string_view seg =
            token.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const bool first = path.segments.empty();
        PathSegment s;
        // A trailing slash ends up here too: after `A/`, start equals the token's length and
        // substr gives an empty segment.
        if (seg.empty()) {
            if (first) return std::string("a path starts with a root object name, @Type or ~Name");
            return std::string("empty name after '/'");
        }
        // `@` and `~` are special only in the first segment; in `A/@B` the second is a Child named
        // `@B`.
        if (first && seg.front() == '@') {
            const std::string_view spec = seg.substr(1);
            // The split is at the first dot, so `@A.b.c` yields the field `b.c`, which
            // isIdentifier refuses.
            const std::size_t dot = spec.find('.');
            s.kind = dot == std::string_view::npos ? PathSegment::Kind::Component
                                                   : PathSegment::Kind::ComponentField;
            s.name = spec.substr(0, dot);
            if (!isIdentifier(s.name)) return "bad class name '" + s.name + "' after @";
            if (dot != std::string_view::npos) {
                s.field = spec.substr(dot + 1);
                if (!isIdentifier(s.field)) return "bad field name '" + s.field + "' after @" + s.name + ".";
            }
        } else if (first && seg.front() == '~') {
            s.kind = PathSegment::Kind::Search;
            s.name = seg.substr(1);
            if (s.name.empty()) return std::string("missing object name after ~");
        } else if (seg.front() == '#') {
            if (first) return std::string("a path cannot start with a child index #k");
            const std::string_view digits = seg.substr(1);
            const char* end = digits.data() + digits.size();
            auto [p, ec] = std::from_chars(digits.data(), end, s.index);
            // from_chars stops quietly at the first non-digit, so `#2x` is caught by p != end, and
            // a number too large by ec. The minus sign needs its own test because from_chars
            // accepts it for signed types.
            if (digits.empty() || digits.front() == '-' || p != end || ec != std::errc{})
                return "bad child index '" + std::string(seg) + "' (expected #k, k a whole number 0 or more)";
            s.kind = PathSegment::Kind::Index;
        } else {
            s.kind = first ? PathSegment::Kind::Root : PathSegment::Kind::Child;
            s.name = seg;
        }
        path.segments.push_back(std::move(s));
        if (slash == std::string_view::npos) return path;
        start = slash + 1;
    }
}

}  // namespace haulroad::scenario
