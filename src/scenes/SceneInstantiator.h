// Builds a checked scene definition into the engine: every object first, then the fields that
// hold references, so a reference may point at any object of the scene.
#pragma once

#include <vector>

#include "scenes/ContentError.h"
#include "scenes/SceneDef.h"

namespace haulroad {

class Engine;
class SceneObject;

class SceneInstantiator {
  public:
    /// Creates the objects of `scene` in `engine` (call it from a scene builder, so hooks run when
    /// the scene is swapped in). Field values the types refuse go to `errors`, located at the field.
    /// Returns the created objects, indexed as `scene.objects`.
    static std::vector<SceneObject*> build(Engine& engine, const SceneDef& scene,
                                           std::vector<ContentError>& errors);

    /// Builds `scene` off-screen in a scratch engine, only to collect what build() would refuse.
    static void check(const SceneDef& scene, std::vector<ContentError>& errors);
};

}  // namespace haulroad
