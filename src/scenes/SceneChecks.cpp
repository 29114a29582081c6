// The checks of a read scene. A new check is a function here and one entry in kChecks.
#include "scenes/SceneChecks.h"

#include <array>
#include <map>
#include <set>

#include "platform/engine/TypeInfo.h"
#include "platform/services/ClosestMatch.h"

namespace haulroad {
namespace {

using Errors = std::vector<ContentError>;

void error(Errors& errors, const SourcePos& pos, std::string message) {
    errors.push_back({pos.file, pos.line, std::move(message)});
}

bool argumentFits(ArgKind kind, const Value& argument) {
    switch (kind) {
        case ArgKind::None:
            return argument.is<std::monostate>();
        case ArgKind::Int:
            return argument.is<std::int32_t>();
        case ArgKind::Float:
            return argument.is<float>() || argument.is<std::int32_t>();
        case ArgKind::String:
            return argument.is<std::string>();
    }
    return false;
}

// A binding must name a component the target carries and one of its operations, with the
// argument that operation takes.
void checkBindings(const SceneDef& scene, Errors& errors) {
    for (const auto& o : scene.objects) {
        for (const auto& c : o.components) {
            for (const auto& b : c.onClick) {
                if (b.target < 0) continue;
                const ObjectDef& t = scene.objects[static_cast<std::size_t>(b.target)];
                const TypeInfo* type = nullptr;
                for (const auto& tc : t.components) {
                    if (tc.type->name == b.component) type = tc.type;
                }
                if (!type) {
                    std::vector<std::string> present;
                    for (const auto& tc : t.components) present.push_back(tc.type->name);
                    error(errors, b.pos,
                          "the binding's target '" + scene.pathOf(b.target) + "' has no component " +
                              b.component + didYouMean(b.component, present));
                    continue;
                }
                const OperationInfo* op = type->operation(b.operation);
                if (!op) {
                    std::vector<std::string> ops;
                    for (const OperationInfo& known : type->operations) ops.push_back(known.name);
                    error(errors, b.pos,
                          b.component + " has no operation '" + b.operation + "'" +
                              didYouMean(b.operation, ops));
                    continue;
                }
                if (!argumentFits(op->arg, b.argument)) {
                    error(errors, b.pos,
                          b.component + "." + b.operation + " takes " + argKindName(op->arg) + ", got " +
                              (b.argument.is<std::monostate>() ? std::string("no argument")
                                                               : b.argument.kindName()));
                }
            }
        }
    }
}

// Only the failure volumes of a level may share a name with a sibling: nothing reaches them by
// name, the physics finds them. Any other repeat leaves the later object unreachable by path.
bool mayRepeat(const std::string& name) {
    static const std::set<std::string> names = {"Terrain", "RoadFailed", "Water"};
    return names.count(name) > 0;
}

// A second object at the same path, or a second component of one type on one object, would be
// silently shadowed by the first: lookups by path and by type find only the first.
void checkDuplicates(const SceneDef& scene, Errors& errors) {
    auto siblingsRepeat = [&](const std::vector<int>& siblings) {
        std::map<std::string, int> first;
        for (int i : siblings) {
            const ObjectDef& o = scene.objects[static_cast<std::size_t>(i)];
            auto [at, fresh] = first.emplace(o.name, i);
            if (fresh || mayRepeat(o.name)) continue;
            const ObjectDef& earlier = scene.objects[static_cast<std::size_t>(at->second)];
            error(errors, o.pos,
                  "a second object at the path '" + scene.pathOf(i) + "' (the first is at " +
                      earlier.pos.file + ":" + std::to_string(earlier.pos.line) +
                      "); the later one is unreachable by name");
        }
    };
    siblingsRepeat(scene.roots);
    for (const auto& o : scene.objects) {
        siblingsRepeat(o.children);
        std::set<const TypeInfo*> types;
        for (const auto& c : o.components) {
            if (c.type && !types.insert(c.type).second)
                error(errors, c.pos,
                      "a second " + c.type->name + " on '" + o.name + "'; one object holds one of each type");
        }
    }
}

constexpr std::array kChecks = {checkBindings, checkDuplicates};

}  // namespace

void checkScene(const SceneDef& scene, std::vector<ContentError>& errors) {
    for (auto check : kChecks) check(scene, errors);
}

}  // namespace haulroad
