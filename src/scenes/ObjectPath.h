// Paths to objects of a scene definition: names separated by '/', "#k" for child k. A path is
// relative to a base object (an included file's root) unless it starts with '/'.
#pragma once

#include <string>
#include <string_view>

namespace haulroad {

struct SceneDef;

class ObjectPath {
  public:
    struct Result {
        int index = -1;  // -1 with `why` set when nothing matches; -1 with no `why` for the roots
        std::string why;
    };

    /// The object at `path` from `base` (-1: the scene's roots). A name picks the first child of
    /// that name; "#k" picks child k.
    static Result resolve(const SceneDef& scene, int base, std::string_view path);

    /// Splits a declaration path into its parent part and the new object's name ("A/B/C" gives
    /// "A/B" and "C"). Fails when the path is empty or its last part is not a plain name.
    static bool splitLast(std::string_view path, std::string& parent, std::string& name, std::string& why);
};

}  // namespace haulroad
