// Path resolution follows the engine's own visiting order (active scene, then the persistent set,
// parents before children), so "the first object" means the same thing everywhere.
#include "app/PathResolver.h"

#include <algorithm>
#include <set>
#include <variant>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/ClosestMatch.h"

namespace haulroad::app {
namespace {

using scenario::PathSegment;

// This and hasComponent share one signature because firstMatching takes its test as a plain
// function pointer.
bool hasName(const SceneObject& o, const std::string& name) {
    return o.name() == name;
}
bool hasComponent(const SceneObject& o, const std::string& type) {
    return o.componentNamed(type) != nullptr;
}

// Wraps the segment in a path of its own so that messages show it in the same notation as
// formatPath writes.
std::string segmentText(const PathSegment& s) {
    return scenario::formatPath(scenario::ScenePath{{s}});
}

// A name that reads back as a plain Root or Child segment.
bool nameUsable(const std::string& name, bool first) {
    // A slash would split the name and a leading # would read as a child index. The signs @ and ~
    // have a meaning just at the start of a path, so a child named ~Truck is usable while a root
    // of that name is not.
    if (name.empty() || name.find('/') != std::string::npos || name.front() == '#') return false;
    return !first || (name.front() != '@' && name.front() != '~');
}

// Names a path may pick among, shown when none of them was the one written. A long list is cut
// short: the suggestion still looks at every name.
constexpr std::size_t kNamesShown = 12;

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    const std::size_t shown = std::min(names.size(), kNamesShown);
    for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + scenario::formatToken(names[i]);
    // With 15 names the text shows 12 and ends in ", and 3 more".
    if (names.size() > shown) out += ", and " + std::to_string(names.size() - shown) + " more";
    return out;
}

std::vector<std::string> childNames(const SceneObject& o) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject* c = o.child(i);
        if (c && !c->isDestroyed()) out.push_back(c->name());
    }
    return out;
}

std::vector<std::string> typeNames() {
    std::vector<std::string> out;
    for (const TypeInfo* t : TypeRegistry::global().all()) out.push_back(t->name);
    return out;
}

std::vector<std::string> fieldNames(const TypeInfo& type) {
    std::vector<std::string> out;
    for (const FieldInfo& f : type.fields) out.push_back(f.name);
    return out;
}

}  // namespace

// Finds the first match in visiting order that is active in the hierarchy, or failing that the
// first inactive one. The callback has no way to stop the visit, so once an active match is found
// it just skips the rest.
SceneObject* PathResolver::firstMatching(bool (*match)(const SceneObject&, const std::string&),
                                         const std::string& key) const {
    SceneObject* active = nullptr;
    SceneObject* inactive = nullptr;
    engine_.forEachObject([&](SceneObject& o) {
        if (active || !match(o, key)) return;
        if (o.activeInHierarchy()) {
            active = &o;
        } else if (!inactive) {
            inactive = &o;
        }
    });
    return active ? active : inactive;
}

PathResolver::Result PathResolver::resolveFirst(const PathSegment& s) const {
    const std::string text = segmentText(s);
    switch (s.kind) {
        case PathSegment::Kind::Root: {
            SceneObject* inactive = nullptr;
            for (const auto* roots : {&engine_.sceneRoots(), &engine_.persistentRoots()}) {
                for (const auto& r : *roots) {
                    if (r->isDestroyed() || r->name() != s.name) continue;
                    // A root has no parent, so its own flag decides whether it is active. Of two
                    // roots with the same name, the first inactive and the second active, the
                    // second is returned.
                    if (r->activeSelf()) return {r.get(), {}};
                    if (!inactive) inactive = r.get();
                }
            }
            if (inactive) return {inactive, {}};
            std::vector<std::string> roots;
            for (const auto* list : {&engine_.sceneRoots(), &engine_.persistentRoots()}) {
                for (const auto& r : *list)
                    if (!r->isDestroyed()) roots.push_back(r->name());
            }
            if (roots.empty()) return {nullptr, "no root object named " + text + "; there are no objects"};
            return {nullptr, "no root object named " + text + "; the roots: " + listed(roots) +
                                 didYouMean(s.name, roots)};
        }
        case PathSegment::Kind::Search:
            if (SceneObject* o = firstMatching(hasName, s.name)) return {o, {}};
            return {nullptr, "no object named " + s.name + " anywhere (" + text + ")" + nearestName(s.name)};
        case PathSegment::Kind::Component:
            if (SceneObject* o = firstMatching(hasComponent, s.name)) return {o, {}};
            return {nullptr,
                    "no object carries a " + s.name + " (" + text + ")" + didYouMean(s.name, typeNames())};
        case PathSegment::Kind::ComponentField: {
            // A misspelt field is reported before looking for an object, so the message is about
            // the field even when nothing carries the component. A class the registry does not
            // know passes through to the search below, whose message suggests class names.
            const TypeInfo* type = TypeRegistry::global().find(s.name);
            if (type && !type->field(s.field))
                return {nullptr, text + ": " + s.name + " has no field " + s.field +
                                     didYouMean(s.field, fieldNames(*type))};
            SceneObject* holder = firstMatching(hasComponent, s.name);
            if (!holder)
                return {nullptr, "no object carries a " + s.name + " (" + text + ")" +
                                     didYouMean(s.name, typeNames())};
            const Component* c = holder->componentNamed(s.name);
            // Looked up again on the component's own type, since the check above is skipped when
            // the registry has no class of that name, and f is dereferenced next.
            const FieldInfo* f = c->type().field(s.field);
            if (!f) return {nullptr, text + ": " + s.name + " has no field " + s.field};
            const Value v = f->get(*c);
            // as gives null when the field holds another kind of value. A reference that points at
            // nothing is a separate error, so the user can tell a wrong field from one that is not
            // set.
            const RefValue* ref = v.as<RefValue>();
            if (!ref) return {nullptr, text + ": " + s.name + "." + s.field + " is not a reference"};
            if (!ref->object) return {nullptr, text + ": " + s.name + "." + s.field + " is empty"};
            return {ref->object, {}};
        }
        // Both are relative to a parent, which the first segment does not have.
        case PathSegment::Kind::Child:
        case PathSegment::Kind::Index:
            break;
    }
    return {nullptr, "a path cannot start with " + text};
}

PathResolver::Result PathResolver::resolve(const scenario::ScenePath& path) const {
    if (path.segments.empty()) return {nullptr, "empty path"};
    Result at = resolveFirst(path.segments.front());
    if (!at.object) return at;
    // The part of the path resolved so far. It grows with each step, so an error tells where the
    // walk stopped.
    std::string walked = segmentText(path.segments.front());
    for (std::size_t i = 1; i < path.segments.size(); ++i) {
        const PathSegment& s = path.segments[i];
        SceneObject* next = nullptr;
        if (s.kind == PathSegment::Kind::Index) {
            // The sign is tested before the cast, because -1 would turn into a huge index.
            next = s.index >= 0 ? at.object->child(static_cast<std::size_t>(s.index)) : nullptr;
            if (!next || next->isDestroyed()) {
                return {nullptr, "no child #" + std::to_string(s.index) + " under " + walked + " (it has " +
                                     std::to_string(at.object->childCount()) + ")"};
            }
        } else {
            next = at.object->findChild(s.name);
            if (!next) {
                const std::vector<std::string> children = childNames(*at.object);
                if (children.empty())
                    return {nullptr, "no child " + s.name + " under " + walked + "; it has none"};
                return {nullptr, "no child " + s.name + " under " + walked +
                                     "; its children: " + listed(children) + didYouMean(s.name, children)};
            }
        }
        walked += segmentText(s);
        at.object = next;
    }
    return at;
}

std::string PathResolver::nearestName(const std::string& name) const {
    std::set<std::string> seen;
    std::vector<std::string> names;  // in visiting order, so that a tie goes to the first object found
    engine_.forEachObject([&](SceneObject& o) {
        // insert reports true just for the first object of a name, which leaves duplicates out
        // while the vector keeps the order.
        if (seen.insert(o.name()).second) names.push_back(o.name());
    });
    return didYouMean(name, names);
}

// The round trip behind pathOf: text counts as naming the object if it parses and resolve leads to
// that very object, not to another of the same name.
bool PathResolver::resolvesTo(const std::string& text, const SceneObject& object) const {
    auto parsed = scenario::parseScenePath(text);
    const auto* path = std::get_if<scenario::ScenePath>(&parsed);
    return path && resolve(*path).object == &object;
}

std::string PathResolver::pathOf(const SceneObject& object) const {
    std::vector<const SceneObject*> chain;
    // Built from the object upwards, each parent put in front, so the root ends up first. The
    // object itself is in the chain, so front() has something to return.
    for (const SceneObject* o = &object; o; o = o->parent()) chain.insert(chain.begin(), o);
    const SceneObject& root = *chain.front();

    // The root: its name when that finds it, else ~Name, else a behaviour only it carries.
    std::string head;
    // Tried in this order, shortest form first. With two active roots named Truck, the plain name
    // and ~Truck both find the first one, so the second is named by a component that resolves to
    // it, if it has one.
    std::vector<std::string> candidates;
    if (nameUsable(root.name(), true)) candidates.push_back(root.name());
    if (!root.name().empty() && root.name().find('/') == std::string::npos)
        candidates.push_back("~" + root.name());
    for (const auto& c : root.allComponents()) {
        if (!c->isDestroyed()) candidates.push_back("@" + c->type().name);
    }
    for (const auto& c : candidates) {
        if (resolvesTo(c, root)) {
            head = c;
            break;
        }
    }
    if (head.empty()) head = root.name();  // best effort: nothing names this root uniquely

    std::string out = head;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const SceneObject& child = *chain[i];
        // The name is used when findChild gives back this very child. Of two siblings named Wheel,
        // the one findChild returns is written /Wheel and the other by its index, such as /#1.
        const bool byName =
            nameUsable(child.name(), false) && chain[i - 1]->findChild(child.name()) == &child;
        out += byName ? "/" + child.name() : "/#" + std::to_string(child.indexInParent());
    }
    // A short ~Name reads better than a long chain when it is unambiguous.
    if (chain.size() > 1 && !object.name().empty() && object.name().find('/') == std::string::npos &&
        resolvesTo("~" + object.name(), object) && !resolvesTo(out, object)) {
        // Reached when the chain does not lead back to the object, for instance because its head
        // is the best-effort root name, but a search by name does.
        return "~" + object.name();
    }
    // When neither form resolves, the chain is still returned as the closest description, so a
    // caller that needs an exact path has to resolve it again.
    return out;
}

}  // namespace haulroad::app
