/*
 * Builds Markdown tables from the type registry and prints them for all classes or for one.
 * runTypes picks between typeReference, which joins the section of each registered class, and a
 * single call of typeSection. A section makes a fresh component where the type allows it, reads
 * the defaults off that, and passes them through shown and cell into the table. Both routes keep
 * one order: register the game's types, reset their statics, then build the text, because statics
 * are read through their getters as they stand at that moment.
 */
#include "app/TypesCommand.h"

#include <memory>

#include "app/MemberNames.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "scenes/GameTypes.h"

namespace haulroad::app {
namespace {

// A table cell: a '|' of a default string would end the cell early.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        // A table row ends at its line break, so a newline inside the text becomes a space.
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

// Tries the kinds of value one after another and leaves what is left over to FieldRange::show.
// Strings get quotes, so an empty one still shows as "" in its cell. A list calls this again for
// each element, so two bools come out as [true, false].
std::string shown(const Value& v) {
    if (v.is<std::monostate>()) return "none";
    if (auto b = v.as<bool>()) return *b ? "true" : "false";
    if (auto s = v.as<std::string>()) return "\"" + *s + "\"";
    if (auto r = v.as<RefValue>()) return r->object ? "set" : "none";
    if (auto a = v.as<AssetValue>()) return a->asset ? a->asset->name() : "none";
    if (auto l = v.as<ValueList>()) {
        std::string out = "[";
        for (std::size_t i = 0; i < l->size(); ++i) out += (i ? ", " : "") + shown((*l)[i]);
        return out + "]";
    }
    return FieldRange::show(v);
}

std::string argumentName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float (an int is taken too)";
        case ArgKind::String:
            return "string";
    }
    return "?";
}

}  // namespace

std::string typeSection(const TypeInfo& type) {
    std::string out = "## " + type.name + "\n\n";
    if (!type.make) out += "Not added to objects by name (content cannot name it as a component).\n\n";
    // A fresh component shows the defaults; computed fields read the object they sit on, so they
    // show none.
    const std::shared_ptr<Component> probe = type.make ? type.make() : nullptr;
    // A range says something of numbers only; other fields leave the column empty.
    auto rangeOf = [](const FieldRange& r, const std::string& typeName) {
        // The name is searched for a part, not compared, so a longer type name containing int,
        // float or vec counts as a number too. A field of another type still shows its range when
        // that range sets a limit.
        const bool number = typeName.find("int") != std::string::npos ||
                            typeName.find("float") != std::string::npos ||
                            typeName.find("vec") != std::string::npos;
        return number || !r.isAny() ? cell(r.describe()) : std::string();
    };
    if (!type.fields.empty()) {
        out += "| Field | Type | Default | Range |\n|---|---|---|---|\n";
        for (const FieldInfo& f : type.fields) {
            // The getter needs a component to read from, so a type without make leaves this column
            // empty.
            const std::string def = probe && !f.readOnly ? shown(f.get(*probe)) : "";
            out += "| `" + f.name + "` | " + f.typeName + (f.readOnly ? ", read-only" : "") + " | " +
                   cell(def) + " | " + rangeOf(f.range, f.typeName) + " |\n";
        }
        out += "\n";
    }
    if (!type.operations.empty()) {
        out += "| Operation | Argument |\n|---|---|\n";
        for (const OperationInfo& o : type.operations)
            out += "| `" + o.name + "` | " + argumentName(o.arg) + " |\n";
        out += "\n";
    }
    if (!type.statics.empty()) {
        out += "| Static | Type | Initial | Range |\n|---|---|---|---|\n";
        for (const StaticInfo& s : type.statics)
            out += "| `" + s.name + "` | " + s.typeName + " | " + cell(shown(s.get())) + " | " +
                   rangeOf(s.range, s.typeName) + " |\n";
        out += "\n";
    }
    if (type.fields.empty() && type.operations.empty() && type.statics.empty())
        out += "No fields, operations or statics.\n\n";
    return out;
}

std::string typeReference() {
    registerGameTypes();
    std::string out =
        "# Types\n\n"
        "Every class that content (`type = \"...\"`, button bindings), the scenario runner (`call`, `set`,\n"
        "`expect field`, `expect static`) and the state dump can name: its fields with their type, their\n"
        "default and the numbers they accept (see [content.md](content.md)), its operations with the\n"
        "argument they take, and its class-wide statics with their value when the program starts.\n\n"
        "This file is the output of `haulroad types`; `haulroad types NAME` shows one class. Regenerate it\n"
        "with `cmake --build --preset default --target types-doc` (a test fails while it is not "
        "current).\n\n";
    // Statics as the program starts them, whatever ran before in this process.
    TypeRegistry::global().resetStatics();
    for (const TypeInfo* t : TypeRegistry::global().all()) out += typeSection(*t);
    // Each section ends in a blank line, that is two newlines, and this takes off the second.
    out.pop_back();  // one newline at the end of the file
    return out;
}

int runTypes(const std::string& name, std::ostream& out, std::ostream& err) {
    if (name.empty()) {
        out << typeReference();
        return 0;
    }
    registerGameTypes();
    const TypeInfo* type = TypeRegistry::global().find(name);
    if (!type) {
        err << "haulroad types: " << noClass(name) << "\n";
        return 2;
    }
    // The reset acts on the registry of the whole process, so statics changed earlier are lost
    // here.
    TypeRegistry::global().resetStatics();
    std::string section = typeSection(*type);
    section.pop_back();
    out << section;
    return 0;
}

}  // namespace haulroad::app
