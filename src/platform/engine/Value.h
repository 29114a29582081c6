// A dynamically typed value for reflection: fields, operation arguments, statics and the state dump.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Math.h"

namespace haulroad {

class SceneObject;
class Component;
class Asset;

/// A reference field's value: the object it points at and, for component references, the component.
struct RefValue {
    SceneObject* object = nullptr;
    Component* component = nullptr;
};

struct AssetValue {
    std::shared_ptr<Asset> asset;
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    std::variant<std::monostate, bool, std::int32_t, float, std::string, Vec2, Vec3, RefValue, AssetValue,
                 ValueList>
        v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(std::int32_t i) : v(i) {}
    Value(float f) : v(f) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(Vec2 x) : v(x) {}
    Value(Vec3 x) : v(x) {}
    Value(RefValue r) : v(r) {}
    Value(AssetValue a) : v(std::move(a)) {}
    Value(ValueList l) : v(std::move(l)) {}

    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&v);
    }

    /// The name of the held kind, for error messages: "none", "bool", "int", "float", "string", ...
    const char* kindName() const;
};

}  // namespace haulroad
