// Step targets.
#include "app/TargetFinder.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad::app {

TargetFinder::Found<SceneObject> TargetFinder::object(const scenario::ScenePath& path) const {
    PathResolver::Result r = paths_.resolve(path);
    if (!r.object)
        return {nullptr, "path " + scenario::formatToken(scenario::formatPath(path)) +
                             " does not resolve: " + r.error};
    return {r.object, {}};
}

TargetFinder::Found<Component> TargetFinder::component(const scenario::ScenePath& path,
                                                       const std::string& type) const {
    Found<SceneObject> o = object(path);
    if (!o.target) return {nullptr, o.error};
    if (Component* c = o.target->componentNamed(type)) return {c, {}};
    std::string why = scenario::formatToken(scenario::formatPath(path)) + " has no " + type;
    if (!TypeRegistry::global().find(type)) why += " (no class of that name is registered)";
    return {nullptr, why};
}

}  // namespace haulroad::app
