#include "scenes/GameScenes.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "scenes/SceneInstantiator.h"

namespace haulroad {

void registerGameScenes(Engine& engine, const Content& content) {
    for (const SceneDef& s : content.scenes) {
        auto def = std::make_shared<const SceneDef>(s);
        engine.registerScene(s.name, [def](Engine& e) {
            std::vector<ContentError> errors;
            SceneInstantiator::build(e, *def, errors);
            // Content was checked at start-up, so this only happens if a type changed under it.
            for (const auto& err : errors) e.log("Scene " + def->name + ": " + err.text());
        });
    }
    engine.setFirstScene(content.firstScene);
}

}  // namespace haulroad
