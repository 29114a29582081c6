/*
 * Hands the engine one builder function per scene and the name of the scene to start in; nothing
 * is built until a builder runs. The builders hold their definitions through shared pointers, so
 * these outlive the caller's content. Checked content arrives decoded and is copied or moved in,
 * while packed scenes stay encoded until their first load. Errors while building go to the
 * engine's log.
 */
#include "scenes/GameScenes.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "scenes/SceneInstantiator.h"

namespace haulroad {

namespace {

void registerOne(Engine& engine, std::shared_ptr<const SceneDef> def) {
    // Copied out first, because `def` is moved into the lambda in the same call and the order of
    // the two arguments is not fixed.
    const std::string name = def->name;
    engine.registerScene(name, [def = std::move(def)](Engine& e) {
        std::vector<ContentError> errors;
        SceneInstantiator::build(e, *def, errors);
        // Content was checked at start-up, so this only happens if a type changed under it.
        for (const auto& err : errors) e.log("Scene " + def->name + ": " + err.text());
    });
}

}  // namespace

void registerGameScenes(Engine& engine, const Content& content) {
    for (const SceneDef& s : content.scenes) registerOne(engine, std::make_shared<const SceneDef>(s));
    engine.setFirstScene(content.firstScene);
}

void registerGameScenes(Engine& engine, const std::string& firstScene,
                        std::vector<ContentPack::PackedScene> scenes) {
    for (ContentPack::PackedScene& s : scenes) {
        struct Packed {
            ContentPack::PackedScene scene;
            std::shared_ptr<const SceneDef> def;
        };
        auto packed = std::make_shared<Packed>(Packed{std::move(s), nullptr});
        engine.registerScene(packed->scene.name, [packed](Engine& e) {
            if (!packed->def) {
                std::string why;
                packed->def = packed->scene.decode(why);
                // After a failure `def` stays null, so the next load tries to decode again and
                // logs again.
                if (!packed->def) {
                    e.log("Scene " + packed->scene.name + ": content pack: " + why);
                    return;
                }
            }
            std::vector<ContentError> errors;
            SceneInstantiator::build(e, *packed->def, errors);
            for (const auto& err : errors) e.log("Scene " + packed->def->name + ": " + err.text());
        });
    }
    engine.setFirstScene(firstScene);
}

void registerGameScenes(Engine& engine, Content&& content) {
    // Only the scenes are moved from, so `firstScene` is still intact below.
    for (SceneDef& s : content.scenes) registerOne(engine, std::make_shared<const SceneDef>(std::move(s)));
    engine.setFirstScene(content.firstScene);
}

}  // namespace haulroad
