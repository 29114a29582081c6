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
};

}  // namespace haulroad
