// A checked scene definition: its objects in creation order (parents before children), their
// components and field values, with references already resolved to object indices.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Value.h"

namespace haulroad {

class TypeInfo;

/// Where a definition came from, for messages.
struct SourcePos {
    std::string file;
    int line = 0;
};

/// A field value as written: a literal, a reference to an object of the scene, or a list of these.
struct ValueDef {
    enum class Kind { Literal, Ref, List };
    Kind kind = Kind::Literal;
    Value literal;                // Kind::Literal (assets are literals: the catalogue's shared asset)
    int target = -1;              // Kind::Ref: index of the object in SceneDef::objects
    std::vector<ValueDef> items;  // Kind::List

    bool holdsRef() const;
};

struct FieldDef {
    std::string name;
    ValueDef value;
    SourcePos pos;
};

/// An on-click binding of a button: an operation of a component on the target object.
struct BindingDef {
    int target = -1;
    std::string component;
    std::string operation;
    Value argument;
    SourcePos pos;
};

struct ComponentDef {
    const TypeInfo* type = nullptr;
    std::optional<bool> enabled;  // unset: the component's own default
    std::vector<FieldDef> fields;
    std::vector<BindingDef> onClick;
    SourcePos pos;
};

struct ObjectDef {
    std::string name;
    int parent = -1;  // index in SceneDef::objects; -1 for a root
    std::vector<int> children;
    std::optional<std::string> tag;
    bool active = true;
    std::optional<Vec3> position, euler, scale;  // local values
    std::vector<ComponentDef> components;
    SourcePos pos;
};

struct SceneDef {
    std::string name;
    std::string file;
    std::vector<ObjectDef> objects;
    std::vector<int> roots;
    /// Objects whose include could not be read (missing or malformed file). Only content with
    /// problems has any, so a content pack never holds them.
    std::vector<int> unreadIncludes;

    /// The object at `path` ("A/B/#2"), or -1. Used by tests and tools; the loader resolves its own.
    int find(const std::string& path) const;
    /// "Root/Child/Leaf" for messages.
    std::string pathOf(int index) const;
};

}  // namespace haulroad
