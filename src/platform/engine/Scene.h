// A scene: its name, its root objects, and whether it is loaded (live: its objects run their hooks)
// or the one kept across loads. The engine owns every scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace haulroad {

class SceneObject;

struct Scene {
    std::string name;
    std::vector<std::shared_ptr<SceneObject>> roots;
    bool live = false;
    bool persistent = false;
    /// Set while the scene's objects are destroyed for good (a load replaced it, the engine ends):
    /// a root then leaves `roots` with the whole list, not one by one, which would cost the
    /// square of their number.
    bool tearingDown = false;
};

}  // namespace haulroad
