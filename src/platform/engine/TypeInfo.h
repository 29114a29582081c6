// Reflection, declared once per class beside it: fields, public operations and class-wide statics
// by name. The same declaration serves delayed calls, button bindings, the scenario runner, the
// state dump and the content loader.
//
// A component class declares
//     static constexpr const char* kTypeName = "GameController";
//     static void describe(TypeBuilder<GameController>& t);
// and is listed once in a registration function that calls TypeRegistry::global().add<T>().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/FieldRange.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Value.h"

namespace haulroad {

enum class ArgKind { None, Int, Float, String };
const char* argKindName(ArgKind k);

struct FieldInfo {
    std::string name;
    std::function<Value(const Component&)> get;
    /// Returns an empty string on success, otherwise what is wrong with the value.
    /// Checks the range before it writes anything.
    std::function<std::string(Component&, const Value&)> set;
    /// The numbers the field accepts (declared beside it in describe()).
    FieldRange range = FieldRange::any();
    /// The C++ type as the type reference shows it: "float", "vec3", "AudioSource reference",
    /// "list of clip", ...
    std::string typeName;
    /// Computed from the component on every read; every write is refused.
    bool readOnly = false;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> call;
};

struct StaticInfo {
    std::string name;
    std::function<Value()> get;
    std::function<std::string(const Value&)> set;
    std::function<void()> reset;  // back to the value the process starts with
    FieldRange range = FieldRange::any();
    std::string typeName;  // as FieldInfo::typeName
};

class TypeInfo {
  public:
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<StaticInfo> statics;
    /// Makes a fresh component of this type; empty for types that cannot be added by name.
    std::function<std::shared_ptr<Component>()> make;
    /// Frame hooks (bits of FrameHook) that the class turned out not to override; learnt by the
    /// engine at the first call, so later instances never take part in them.
    mutable std::uint8_t idleFrameHooks = 0;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
    const StaticInfo* staticField(const std::string& n) const;

    /// Runs the named operation; returns an empty string on success, else a message naming the
    /// type, the operation and what is wrong (unknown name, missing or wrongly typed argument).
    std::string invoke(Component& target, const std::string& op, const Value& arg = {}) const;
    /// Sets the named field; returns an empty string on success, else what is wrong.
    std::string setField(Component& target, const std::string& f, const Value& v) const;
};

// How each field type converts to and from a Value. Enums travel as ints.
template <class X, class = void>
struct FieldTraits;

template <class X>
struct FieldTraits<X, std::enable_if_t<std::is_same_v<X, bool> || std::is_same_v<X, std::int32_t> ||
                                       std::is_same_v<X, std::string> || std::is_same_v<X, Vec2> ||
                                       std::is_same_v<X, Vec3>>> {
    static Value get(const X& x) { return Value(x); }
    static std::string set(X& x, const Value& v) {
        if (auto p = v.as<X>()) {
            x = *p;
            return {};
        }
        return std::string("expects ") + Value(X{}).kindName() + ", got " + v.kindName();
    }
};

template <>
struct FieldTraits<float> {
    static Value get(float x) { return Value(x); }
    static std::string set(float& x, const Value& v) {
        if (auto p = v.as<float>()) {
            x = *p;
        } else if (auto i = v.as<std::int32_t>()) {
            x = static_cast<float>(*i);
        } else {
            return std::string("expects float, got ") + v.kindName();
        }
        return {};
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Value get(E x) { return Value(static_cast<std::int32_t>(x)); }
    static std::string set(E& x, const Value& v) {
        if (auto p = v.as<std::int32_t>()) {
            x = static_cast<E>(*p);
            return {};
        }
        return std::string("expects int, got ") + v.kindName();
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static Value get(const Ref<T>& r) {
        T* t = r.get();
        if (!t) return Value(RefValue{});
        if constexpr (std::is_same_v<T, SceneObject>) {
            return Value(RefValue{t, nullptr});
        } else {
            return Value(RefValue{&t->object(), t});
        }
    }
    static std::string set(Ref<T>& r, const Value& v) {
        auto rv = v.as<RefValue>();
        if (!rv) return std::string("expects a reference, got ") + v.kindName();
        if constexpr (std::is_same_v<T, SceneObject>) {
            r.reset(rv->object);
        } else {
            T* c = rv->component ? dynamic_cast<T*>(rv->component) : nullptr;
            if (!c && rv->object) c = rv->object->template component<T>();
            if (!c && rv->object) return "the object '" + rv->object->name() + "' has no " + T::kTypeName;
            r.reset(c);
        }
        return {};
    }
};

template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static Value get(const std::shared_ptr<A>& a) { return Value(AssetValue{a}); }
    static std::string set(std::shared_ptr<A>& a, const Value& v) {
        auto av = v.as<AssetValue>();
        if (!av) return std::string("expects an asset, got ") + v.kindName();
        auto cast = std::dynamic_pointer_cast<A>(av->asset);
        if (av->asset && !cast) return "the asset '" + av->asset->name() + "' has the wrong kind";
        a = cast;
        return {};
    }
};

template <class X>
struct FieldTraits<std::vector<X>> {
    static Value get(const std::vector<X>& xs) {
        ValueList l;
        l.reserve(xs.size());
        for (const auto& x : xs) l.push_back(FieldTraits<X>::get(x));
        return Value(std::move(l));
    }
    static std::string set(std::vector<X>& xs, const Value& v) {
        auto l = v.as<ValueList>();
        if (!l) return std::string("expects a list, got ") + v.kindName();
        std::vector<X> out(l->size());
        for (std::size_t i = 0; i < l->size(); ++i) {
            std::string err = FieldTraits<X>::set(out[i], (*l)[i]);
            if (!err.empty()) return "item " + std::to_string(i) + " " + err;
        }
        xs = std::move(out);
        return {};
    }
};

class AudioClip;
class Texture;
class Material;
class TerrainData;

namespace detail {
template <class X>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class X>
struct IsList : std::false_type {};
template <class X>
struct IsList<std::vector<X>> : std::true_type {
    using Item = X;
};
template <class X>
struct IsAsset : std::false_type {};
template <class A>
struct IsAsset<std::shared_ptr<A>> : std::bool_constant<std::is_base_of_v<Asset, A>> {
    using Kind = A;
};

/// How the type reference names a field of type X.
template <class X>
std::string fieldTypeName() {
    if constexpr (requires { FieldTraits<X>::typeName(); }) {
        return FieldTraits<X>::typeName();
    } else if constexpr (std::is_same_v<X, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<X, std::int32_t>) {
        return "int";
    } else if constexpr (std::is_same_v<X, float>) {
        return "float";
    } else if constexpr (std::is_same_v<X, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<X, Vec2>) {
        return "vec2";
    } else if constexpr (std::is_same_v<X, Vec3>) {
        return "vec3";
    } else if constexpr (std::is_enum_v<X>) {
        return "enum (int)";
    } else if constexpr (IsRef<X>::value) {
        using T = typename IsRef<X>::Target;
        if constexpr (std::is_same_v<T, SceneObject>)
            return "object reference";
        else
            return std::string(T::kTypeName) + " reference";
    } else if constexpr (IsAsset<X>::value) {
        using A = typename IsAsset<X>::Kind;
        if constexpr (std::is_same_v<A, AudioClip>)
            return "clip";
        else if constexpr (std::is_same_v<A, Texture>)
            return "texture";
        else if constexpr (std::is_same_v<A, Material>)
            return "material";
        else if constexpr (std::is_same_v<A, TerrainData>)
            return "terrain";
        else
            return "asset";
    } else if constexpr (IsList<X>::value) {
        return "list of " + fieldTypeName<typename IsList<X>::Item>();
    } else {
        // A type with traits of its own: named by the kind of value it reads as.
        return FieldTraits<X>::get(X{}).kindName();
    }
}

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, std::int32_t>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else
        static_assert(sizeof(A) == 0, "operations take no argument or one int32_t, float or string");
}
template <class A>
std::decay_t<A> argFrom(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, float>) {
        if (auto i = v.as<std::int32_t>()) return static_cast<float>(*i);
    }
    return *v.as<D>();
}
void startReturnedRoutine(Component& c, Routine r);

/// A routine runs on after the call that started it has returned (from a button, a delayed call
/// or the scenario runner, whose argument is a temporary), so it must own its argument: an
/// operation that returns a Routine may not take a reference.
template <class R, class A>
inline constexpr bool kRoutineOwnsItsArgument = !std::is_same_v<R, Routine> || !std::is_reference_v<A>;
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field with the default range of its type (see FieldRange); an enum field names its values
    /// with the overload below.
    template <class X>
    void field(std::string name, X T::*member) {
        static_assert(!std::is_enum_v<X>,
                      "an enum field declares its values: t.field(name, member, FieldRange::choices({...}))");
        field(std::move(name), member, defaultRangeOf<X>());
    }

    /// A field that accepts only the numbers in `range`, e.g. FieldRange::positive() for a size.
    template <class X>
    void field(std::string name, X T::*member, FieldRange range) {
        info_.fields.push_back(
            {std::move(name),
             [member](const Component& c) { return FieldTraits<X>::get(static_cast<const T&>(c).*member); },
             [member, range](Component& c, const Value& v) {
                 std::string why = range.check(v);
                 return why.empty() ? FieldTraits<X>::set(static_cast<T&>(c).*member, v) : why;
             },
             range, detail::fieldTypeName<X>()});
    }

    /// A field kept behind accessors, so that a write (from a scene file, a scenario or the
    /// inspector) goes through the setter as one from code does: the same name, value and range as
    /// a plain field.
    template <class X>
    void field(std::string name, X (T::*getter)() const, void (T::*setter)(X), FieldRange range) {
        info_.fields.push_back({std::move(name),
                                [getter](const Component& c) {
                                    return FieldTraits<X>::get((static_cast<const T&>(c).*getter)());
                                },
                                [getter, setter, range](Component& c, const Value& v) {
                                    std::string why = range.check(v);
                                    if (!why.empty()) return why;
                                    T& t = static_cast<T&>(c);
                                    X x = (t.*getter)();
                                    why = FieldTraits<X>::set(x, v);
                                    if (why.empty()) (t.*setter)(x);
                                    return why;
                                },
                                range, detail::fieldTypeName<X>()});
    }
    template <class X>
    void field(std::string name, X (T::*getter)() const, void (T::*setter)(X)) {
        static_assert(
            !std::is_enum_v<X>,
            "an enum field declares its values: t.field(name, getter, setter, FieldRange::choices({...}))");
        field(std::move(name), getter, setter, defaultRangeOf<X>());
    }

    template <class R>
    void operation(std::string name, R (T::*fn)()) {
        info_.operations.push_back({std::move(name), ArgKind::None, [fn](Component& c, const Value&) {
                                        finish<R>(c, [&] { return (static_cast<T&>(c).*fn)(); });
                                    }});
    }

    template <class R, class A>
    void operation(std::string name, R (T::*fn)(A)) {
        static_assert(detail::kRoutineOwnsItsArgument<R, A>,
                      "a routine operation takes its argument by value: a reference dangles once the "
                      "call that started the routine has returned");
        info_.operations.push_back(
            {std::move(name), detail::argKindOf<A>(), [fn](Component& c, const Value& v) {
                 finish<R>(c, [&] { return (static_cast<T&>(c).*fn)(detail::argFrom<A>(v)); });
             }});
    }

    /// A field computed from the component on every read, e.g. a value it does not store itself;
    /// `getter` takes the component and returns a reflectable value. Every write is refused.
    template <class G>
    void computedField(std::string name, G getter) {
        info_.fields.push_back(
            {std::move(name),
             [getter](const Component& c) {
                 auto v = getter(static_cast<const T&>(c));
                 return FieldTraits<decltype(v)>::get(v);
             },
             [](Component&, const Value&) { return std::string("is read-only"); }, FieldRange::any(),
             detail::fieldTypeName<std::decay_t<std::invoke_result_t<G, const T&>>>(), true});
    }

    /// A class-wide field; `initial` is the value it has when the process starts.
    template <class X>
    void staticField(std::string name, X* storage, X initial) {
        const FieldRange range = defaultRangeOf<X>();
        info_.statics.push_back({std::move(name), [storage] { return FieldTraits<X>::get(*storage); },
                                 [storage, range](const Value& v) {
                                     std::string why = range.check(v);
                                     return why.empty() ? FieldTraits<X>::set(*storage, v) : why;
                                 },
                                 [storage, initial] { *storage = initial; }, range,
                                 detail::fieldTypeName<X>()});
    }

  private:
    template <class R, class F>
    static void finish(Component& c, F&& call) {
        if constexpr (std::is_same_v<R, Routine>) {
            detail::startReturnedRoutine(c, call());
        } else if constexpr (std::is_void_v<R>) {
            call();
        } else {
            (void)call();
        }
    }
    TypeInfo& info_;
};

class TypeRegistry {
  public:
    static TypeRegistry& global();

    template <class T>
    void add();

    const TypeInfo* find(const std::string& name) const;
    std::vector<const TypeInfo*> all() const;
    /// Puts every class-wide field back to its process-start value (a fresh run of the program).
    void resetStatics() const;

  private:
    std::map<std::string, const TypeInfo*> byName_;
};

template <class T>
const TypeInfo& typeOf() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = T::kTypeName;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            i.make = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        }
        TypeBuilder<T> b(i);
        T::describe(b);
        return i;
    }();
    return info;
}

template <class T>
void TypeRegistry::add() {
    const TypeInfo& info = typeOf<T>();
    byName_[info.name] = &info;
}

}  // namespace haulroad
