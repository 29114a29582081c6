// Step targets.
#include "app/TargetFinder.h"

#include <vector>

#include "platform/engine/TypeInfo.h"
#include "platform/services/ClosestMatch.h"

namespace haulroad::app {

// The result holds either a target and an empty error, or a null target and a message. The message
// quotes the path as a script would write it, followed by the resolver's own reason.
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
    // An unresolved path is reported in object()'s words, before the component type is considered.
    if (!o.target) return {nullptr, o.error};
    if (Component* c = o.target->componentNamed(type)) return {c, {}};
    std::string why = scenario::formatToken(scenario::formatPath(path)) + " has no " + type;
    std::vector<std::string> carried;
    for (const auto& c : o.target->allComponents())
        if (!c->isDestroyed()) carried.push_back(c->type().name);
    // Separates a class name nobody registered, likely a slip worth a suggestion, from a real
    // class this object lacks, where listing what it carries helps more.
    if (!TypeRegistry::global().find(type)) {
        std::vector<std::string> registered;
        for (const TypeInfo* t : TypeRegistry::global().all()) registered.push_back(t->name);
        // What the object carries is the likelier meaning of a slip, so it is asked first.
        std::string near = didYouMean(type, carried);
        return {nullptr, why + " (no class of that name is registered)" +
                             (near.empty() ? didYouMean(type, registered) : near)};
    }
    std::string list;
    // The separator goes before every name but the first, giving "A, B"; an object with no live
    // components reads "it carries nothing".
    for (const std::string& n : carried) list += (list.empty() ? "" : ", ") + n;
    return {nullptr, why + "; it carries " + (list.empty() ? std::string("nothing") : list)};
}

}  // namespace haulroad::app
