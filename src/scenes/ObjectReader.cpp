// Object and component tables of the scene files.
#include "scenes/ObjectReader.h"

#include <set>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/ClosestMatch.h"
#include "scenes/ObjectPath.h"
#include "scenes/TomlFile.h"

namespace haulroad {
namespace {

// Reserved keys of an object table; all other component keys are fields.
const std::set<std::string> kObjectKeys = {"path",  "tag",   "active",  "position",
                                           "euler", "scale", "include", "component"};
const std::vector<std::string> kBindingKeys = {"target", "component", "operation", "argument"};

// Types without a make function can't be added to an object, so they are left out of the
// suggestions.
std::vector<std::string> typeNames() {
    std::vector<std::string> out;
    for (const TypeInfo* t : TypeRegistry::global().all()) {
        if (t->make) out.push_back(t->name);
    }
    return out;
}

// What a component table may hold besides its type's fields.
std::vector<std::string> componentKeys(const TypeInfo& type) {
    // These names only feed the spelling suggestion for an unknown field. onClick is listed for
    // UiButton alone, matching what readBindings accepts.
    std::vector<std::string> out = {"type", "enabled"};
    if (type.name == "UiButton") out.push_back("onClick");
    for (const FieldInfo& f : type.fields) out.push_back(f.name);
    return out;
}

// "; its fields: a, b, c" (or "; it has no fields"), so that a designer need not look them up.
std::string fieldList(const TypeInfo& type) {
    if (type.fields.empty()) return "; it has no fields";
    std::string out = "; its fields:";
    for (std::size_t i = 0; i < type.fields.size(); ++i) out += (i ? ", " : " ") + type.fields[i].name;
    return out;
}

}  // namespace

// Builds the definition of one object without adding it to the scene. Only a bad path or an
// unresolved parent gives nullopt; other mistakes are reported and reading goes on, so one pass
// can show several of them. An object must be in the scene before a table whose path runs through
// it is read.
std::optional<ObjectDef> ObjectReader::read(const SceneDef& scene, const std::string& file, int base,
                                            const toml::table& t) {
    const SourcePos pos{file, TomlFile::line(t)};
    for (auto&& [key, node] : t) {
        if (!kObjectKeys.count(std::string(key.str())))
            error(
                file, TomlFile::line(node),
                "unknown object key '" + std::string(key.str()) + "'" +
                    didYouMean(key.str(), std::vector<std::string>(kObjectKeys.begin(), kObjectKeys.end())));
    }
    auto path = t["path"].value<std::string>();
    if (!path) {
        error(pos, "an object needs a path (a string such as \"Truck/CargoHolder\")");
        return std::nullopt;
    }
    std::string parentPath, name, why;
    if (!ObjectPath::splitLast(*path, parentPath, name, why)) {
        error(pos, why);
        return std::nullopt;
    }
    // Three cases: "Truck/Wheel" looks up "Truck" from base, "Wheel" hangs directly under base,
    // and "/Wheel" hangs under the scene's roots.
    int parent = base;
    if (!parentPath.empty()) {
        ObjectPath::Result r = ObjectPath::resolve(scene, base, parentPath);
        // The message decides, not the index: -1 without a message is a good answer and means the
        // roots.
        if (!r.why.empty()) {
            error(pos, "the parent of '" + *path + "' is not declared before it: " + r.why);
            return std::nullopt;
        }
        parent = r.index;
    } else if (path->front() == '/') {
        parent = -1;
    }
    ObjectDef d;
    d.name = name;
    d.parent = parent;
    d.pos = pos;
    if (const toml::node* n = t.get("tag")) {
        if (auto s = n->value<std::string>())
            d.tag = *s;
        else
            error(file, TomlFile::line(*n), "'tag' must be a string");
    }
    if (const toml::node* n = t.get("active")) {
        if (auto b = n->value<bool>())
            d.active = *b;
        else
            error(file, TomlFile::line(*n), "'active' must be true or false");
    }
    d.position = readVec3(file, t, "position");
    d.euler = readVec3(file, t, "euler");
    d.scale = readVec3(file, t, "scale");

    if (const toml::node* comps = t.get("component")) {
        const toml::array* arr = comps->as_array();
        // Past this check each element is a table, which is why the loop can dereference
        // as_table() without a test.
        if (!arr || !arr->is_array_of_tables()) {
            error(file, TomlFile::line(*comps),
                  "'component' must be an array of tables ([[object.component]])");
        } else {
            for (const toml::node& c : *arr) {
                // A component that can't be read is dropped on its own; the object and its other
                // components stay.
                if (auto cd = readComponent(file, base, *c.as_table()))
                    d.components.push_back(std::move(*cd));
            }
        }
    }
    return d;
}

// Gives nullopt both for a missing key and for a bad value; only the second is reported. The
// caller therefore treats a rejected vector just like one that was never written.
std::optional<Vec3> ObjectReader::readVec3(const std::string& file, const toml::table& t, const char* key) {
    const toml::node* n = t.get(key);
    if (!n) return std::nullopt;
    auto v = FieldValueReader::numbers(*n, 3);
    if (!v) {
        error(file, TomlFile::line(*n),
              std::string("'") + key + "' must be an array of three numbers, got " +
                  FieldValueReader::show(*n));
        return std::nullopt;
    }
    // A transform takes what any vector field does by default: finite, of a size a level can use.
    if (std::string why = FieldValueReader::checkRange(*n, FieldRange::finite()); !why.empty()) {
        error(file, TomlFile::line(*n), std::string("'") + key + "' " + why);
        return std::nullopt;
    }
    return Vec3{(*v)[0], (*v)[1], (*v)[2]};
}

// Finds the kind of value a field holds by asking a real instance of the component. One instance
// per type name is made on first use and kept in probes_, so reading many components of one type
// constructs only one probe. A type that can't be made yields "none".
std::string ObjectReader::expectedKind(const TypeInfo& type, const FieldInfo& f) {
    auto& probe = probes_[type.name];
    if (!probe && type.make) probe = type.make();
    return probe ? f.get(*probe).kindName() : "none";
}

// Settles the component's type and leaves the rest to readFields, which builds the returned
// definition from scratch. The local one here serves only for the position and the type lookup.
std::optional<ComponentDef> ObjectReader::readComponent(const std::string& file, int base,
                                                        const toml::table& t) {
    ComponentDef cd;
    cd.pos = {file, TomlFile::line(t)};
    auto typeName = t["type"].value<std::string>();
    if (!typeName) {
        error(cd.pos, "a component needs a type (a string such as \"Collider\")");
        return std::nullopt;
    }
    cd.type = TypeRegistry::global().find(*typeName);
    if (!cd.type) {
        // The "type" key exists here, since its string was just read, so its node can be
        // dereferenced to point the message at that very line.
        error(file, TomlFile::line(*t.get("type")),
              "unknown component type '" + *typeName + "'" + didYouMean(*typeName, typeNames()));
        return std::nullopt;
    }
    if (!cd.type->make) {
        error(cd.pos, "the type '" + *typeName + "' cannot be added to an object");
        return std::nullopt;
    }
    return readFields(file, base, t, *cd.type, true);
}

// Reads a table whose component type is fixed by the caller. An unknown type, or one that can't be
// made, gives nullopt without a report, so the caller has to deal with it. As typeKeyAllowed is
// false, a "type" key is looked up like an ordinary field.
std::optional<ComponentDef> ObjectReader::readFieldsOf(const std::string& typeName, const std::string& file,
                                                       int base, const toml::table& t) {
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    if (!type || !type->make) return std::nullopt;
    return readFields(file, base, t, *type, false);
}

// Goes through the keys as written. A bad key or value is reported or left out and the others are
// still read, so a definition always comes back, perhaps with fewer fields than the table has.
ComponentDef ObjectReader::readFields(const std::string& file, int base, const toml::table& t,
                                      const TypeInfo& type, bool typeKeyAllowed) {
    ComponentDef cd;
    cd.pos = {file, TomlFile::line(t)};
    cd.type = &type;
    const std::string* typeName = &type.name;
    for (auto&& [k, node] : t) {
        const std::string key(k.str());
        const int line = TomlFile::line(node);
        // The reserved keys are handled before the field lookup, so a component field named
        // "enabled" or "onClick" could not be set from a scene file.
        if (key == "type" && typeKeyAllowed) continue;
        if (key == "enabled") {
            if (auto b = node.value<bool>())
                cd.enabled = *b;
            else
                error(file, line, "'enabled' must be true or false");
            continue;
        }
        if (key == "onClick") {
            // Called for every type, so that onClick on anything but a UiButton gets its own
            // message instead of "unknown field".
            readBindings(file, base, *cd.type, node, cd.onClick);
            continue;
        }
        const FieldInfo* f = cd.type->field(key);
        if (!f) {
            error(file, line,
                  "unknown field '" + key + "' of " + *typeName + didYouMean(key, componentKeys(*cd.type)) +
                      fieldList(*cd.type));
            continue;
        }
        // The expected kind comes from the probe instance and the limits from the field's
        // registration. A field without a usable value is left out of the definition.
        if (auto v =
                values_.read(file, base, node, expectedKind(*cd.type, *f), *typeName + "." + key, f->range)) {
            cd.fields.push_back({key, std::move(*v), {file, line}});
        }
    }
    return cd;
}

// Appends the bindings in the order listed. Each entry stands alone: one that lacks a required
// string or has a bad argument is skipped, and the rest are kept.
void ObjectReader::readBindings(const std::string& file, int base, const TypeInfo& type,
                                const toml::node& node, std::vector<BindingDef>& out) {
    if (type.name != "UiButton") {
        error(file, TomlFile::line(node), "only a UiButton takes onClick bindings");
        return;
    }
    const toml::array* arr = node.as_array();
    if (!arr) {
        error(file, TomlFile::line(node),
              "'onClick' must be a list of { target, component, operation, argument }");
        return;
    }
    for (const toml::node& b : *arr) {
        const int line = TomlFile::line(b);
        const toml::table* bt = b.as_table();
        // An entry that isn't a table leaves all three empty and so falls under the same message;
        // below that check bt is not null.
        auto target = bt ? (*bt)["target"].value<std::string>() : std::nullopt;
        auto comp = bt ? (*bt)["component"].value<std::string>() : std::nullopt;
        auto op = bt ? (*bt)["operation"].value<std::string>() : std::nullopt;
        if (!target || !comp || !op) {
            error(file, line, "a binding needs target, component and operation (strings)");
            continue;
        }
        BindingDef d;
        d.component = *comp;
        d.operation = *op;
        d.pos = {file, line};
        // The target path goes to references_ together with the base it is relative to; the
        // binding keeps what add returns, not the path.
        d.target = references_.add(*target, base, d.pos);
        if (const toml::node* arg = bt->get("argument")) {
            // The type as written decides: 3 is an integer, 3.0 a float and "3" a string.
            // value_exact matters here, because value would convert 3.0 to the integer 3 and the
            // first branch would take it.
            if (auto i = arg->value_exact<int64_t>()) {
                d.argument = values_.toInt(*i, file, line);
            } else if (auto f = arg->value_exact<double>()) {
                // The range is checked on the node before the double is narrowed to float. A
                // failure drops the whole binding, not just its argument.
                if (std::string why = FieldValueReader::checkRange(*arg, FieldRange::finite());
                    !why.empty()) {
                    error(file, line, "a binding's argument " + why);
                    continue;
                }
                d.argument = static_cast<float>(*f);
            } else if (auto s = arg->value_exact<std::string>()) {
                d.argument = *s;
            } else {
                error(file, line, "a binding's argument must be an integer, a number or a string");
                continue;
            }
        }
        // A misspelt extra key is reported, but the binding is still added, since its required
        // parts were read.
        for (auto&& [k, n] : *bt) {
            const std::string key(k.str());
            if (key != "target" && key != "component" && key != "operation" && key != "argument")
                error(file, TomlFile::line(n),
                      "unknown binding key '" + key + "'" + didYouMean(key, kBindingKeys));
        }
        out.push_back(std::move(d));
    }
}

}  // namespace haulroad
