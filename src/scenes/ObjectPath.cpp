/*
 * Walks slash-separated paths through the object tree of a SceneDef and cuts declaration paths
 * into parent and name. A lookup moves an index down one level per part, by child number or by the
 * first matching name, and stops at the first part that fits nothing, with a message saying where
 * the walk stood. Nothing is kept between calls. To declare an object, a reader splits its path
 * first and then resolves the parent part.
 */
#include "scenes/ObjectPath.h"

#include <charconv>

#include "platform/services/ClosestMatch.h"
#include "scenes/SceneDef.h"

namespace haulroad {
namespace {

// "; its children: A, B, C" (the first twelve), or "; it has no children".
std::string childList(const std::vector<std::string>& names) {
    if (names.empty()) return "; it has no children";
    std::string out = "; its children: ";
    for (std::size_t i = 0; i < names.size() && i < 12; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > 12) out += ", ... (" + std::to_string(names.size()) + " in all)";
    return out;
}

// True only when everything after '#' is a number: "#12" gives 12, while "#", "#1x", "#-1" and a
// number too large for size_t fail. The caller reports those as bad indexes, so a name starting
// with '#' can't be looked up.
bool parseChildIndex(std::string_view seg, std::size_t& k) {
    if (seg.size() < 2 || seg[0] != '#') return false;
    auto [p, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size(), k);
    return ec == std::errc() && p == seg.data() + seg.size();
}

}  // namespace

ObjectPath::Result ObjectPath::resolve(const SceneDef& scene, int base, std::string_view path) {
    if (path.empty()) return {-1, "the path is empty"};
    int at = base;
    if (path.front() == '/') {
        // A leading '/' discards the base. For "/" alone nothing is left to walk, so the result is
        // -1 with no message: the roots.
        at = -1;
        path.remove_prefix(1);
    }
    // The path walked so far is spelt out only for a message: building it at every step would
    // cost the square of the depth.
    auto where = [&scene, &at] {
        return at < 0 ? std::string("the scene's roots") : "'" + scene.pathOf(at) + "'";
    };
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        // "A/" leaves nothing after the slash and resolves to A, but "A//B" leaves "/B", whose
        // first part is empty and is refused.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) return {-1, "the path has an empty part"};
        const std::vector<int>& kids =
            at < 0 ? scene.roots : scene.objects[static_cast<std::size_t>(at)].children;
        int next = -1;
        std::size_t k = 0;
        if (parseChildIndex(seg, k)) {
            if (k >= kids.size()) {
                return {-1, "no child " + std::string(seg) + " under " + where() + " (it has " +
                                std::to_string(kids.size()) + ")"};
            }
            next = kids[k];
        } else if (seg[0] == '#') {
            return {-1, "'" + std::string(seg) + "' is not a child index (expected #0, #1, ...)"};
        } else {
            for (int c : kids) {
                if (scene.objects[static_cast<std::size_t>(c)].name == seg) {
                    next = c;
                    break;
                }
            }
            if (next < 0) {
                std::vector<std::string> names;
                for (int c : kids) names.push_back(scene.objects[static_cast<std::size_t>(c)].name);
                return {-1, "no object '" + std::string(seg) + "' under " + where() + childList(names) +
                                didYouMean(seg, names)};
            }
        }
        at = next;
    }
    return {at, ""};
}

bool ObjectPath::splitLast(std::string_view path, std::string& parent, std::string& name, std::string& why) {
    std::size_t slash = path.rfind('/');
    // "/A" and "A" both give an empty parent, so the caller has to look at the path itself to tell
    // them apart.
    parent = slash == std::string_view::npos ? "" : std::string(path.substr(0, slash));
    name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (name.empty()) {
        why = "the path '" + std::string(path) + "' names no object";
        return false;
    }
    if (name[0] == '#') {
        why = "the last part of the path '" + std::string(path) + "' must be a name, not a child index";
        return false;
    }
    return true;
}

}  // namespace haulroad
