/*
 * Looks up reflected members by name and hands calls and writes to the closures that TypeBuilder
 * stored for them. Lookups answer an unknown name with nullptr; invoke() and setField() turn that
 * into a message, and an empty string means success. The registry holds pointers to the static
 * TypeInfo objects that typeOf() keeps, one per type.
 */
#include "platform/engine/TypeInfo.h"

#include "platform/engine/Behaviour.h"

namespace haulroad {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

namespace detail {
// Defined out of line so that the templates in the header need no definition of Behaviour.
void startReturnedRoutine(Component& c, Routine r) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) b->startRoutine(std::move(r));
}
}  // namespace detail

const FieldInfo* TypeInfo::field(const std::string& n) const {
    // If a name was declared twice, the first declaration wins.
    for (auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const std::string& n) const {
    for (auto& o : operations) {
        if (o.name == n) return &o;
    }
    return nullptr;
}

const StaticInfo* TypeInfo::staticField(const std::string& n) const {
    for (auto& s : statics) {
        if (s.name == n) return &s;
    }
    return nullptr;
}

std::string TypeInfo::invoke(Component& target, const std::string& op, const Value& arg) const {
    const OperationInfo* o = operation(op);
    if (!o) return name + " has no operation '" + op + "'";
    bool ok = false;
    switch (o->arg) {
        case ArgKind::None:
            ok = arg.is<std::monostate>();
            break;
        case ArgKind::Int:
            ok = arg.is<std::int32_t>();
            break;
        case ArgKind::Float:
            // An int also passes for a float, and argFrom() converts it, so 2 arrives as 2.0f; a
            // float does not pass for an int.
            ok = arg.is<float>() || arg.is<std::int32_t>();
            break;
        case ArgKind::String:
            ok = arg.is<std::string>();
            break;
    }
    // Has to come before the call, because argFrom() dereferences the value without checking its
    // kind.
    if (!ok) {
        return name + "." + op + " takes " + argKindName(o->arg) + ", got " +
               (arg.is<std::monostate>() ? std::string("no argument") : std::string(arg.kindName()));
    }
    o->call(target, arg);
    return {};
}

std::string TypeInfo::setField(Component& target, const std::string& f, const Value& v) const {
    const FieldInfo* fi = field(f);
    if (!fi) return name + " has no field '" + f + "'";
    std::string err = fi->set(target, v);
    // Puts type and field before the reason, as in "UiAxisControl.value expects float, got ...".
    return err.empty() ? err : name + "." + f + " " + err;
}

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    // The map is ordered by name, so the list comes out sorted by type name.
    for (auto& [n, t] : byName_) out.push_back(t);
    return out;
}

void TypeRegistry::resetStatics() const {
    // Reaches only the statics of types that were added to this registry.
    for (auto& [n, t] : byName_) {
        for (auto& s : t->statics) s.reset();
    }
}

}  // namespace haulroad
