// Field values of the scene files, checked against the kind of the field they set.
#include "scenes/FieldValueReader.h"

#include <limits>

#include "scenes/TomlFile.h"

namespace haulroad {
namespace {

// The kind a list item is read as, from how it is written.
std::string shapeOf(const toml::node& n) {
    if (n.is_boolean()) return "bool";
    if (n.is_integer()) return "int";
    if (n.is_floating_point()) return "float";
    if (n.is_string()) return "string";
    if (const toml::table* t = n.as_table()) return t->contains("asset") ? "asset" : "reference";
    if (const toml::array* a = n.as_array())
        return a->size() == 2 ? "vec2" : a->size() == 3 ? "vec3" : "list";
    return "none";
}

std::string describe(const toml::node& n) {
    switch (n.type()) {
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a number";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::table:
            return "a table";
        default:
            return "a date or time";
    }
}

}  // namespace

std::optional<std::vector<float>> FieldValueReader::numbers(const toml::node& n, std::size_t count) {
    const toml::array* a = n.as_array();
    if (!a || a->size() != count) return std::nullopt;
    std::vector<float> out;
    for (const toml::node& x : *a) {
        if (!x.is_number()) return std::nullopt;
        out.push_back(static_cast<float>(x.value<double>().value_or(0)));
    }
    return out;
}

std::int32_t FieldValueReader::toInt(std::int64_t i, const std::string& file, int line) {
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
        error(file, line, "the integer " + std::to_string(i) + " is out of range (32 bits)");
        return 0;
    }
    return static_cast<std::int32_t>(i);
}

std::optional<ValueDef> FieldValueReader::read(const std::string& file, int base, const toml::node& n,
                                               const std::string& kind, const std::string& what) {
    const int line = TomlFile::line(n);
    auto wrong = [&](const std::string& expected) -> std::optional<ValueDef> {
        error(file, line, what + " expects " + expected + ", got " + describe(n));
        return std::nullopt;
    };
    ValueDef v;
    if (kind == "bool") {
        auto b = n.value_exact<bool>();
        if (!b) return wrong("true or false");
        v.literal = *b;
    } else if (kind == "int") {
        auto i = n.value_exact<int64_t>();
        if (!i) return wrong("an integer");
        v.literal = toInt(*i, file, line);
    } else if (kind == "float") {
        if (!n.is_number()) return wrong("a number");
        v.literal = static_cast<float>(n.value<double>().value_or(0));
    } else if (kind == "string") {
        auto s = n.value_exact<std::string>();
        if (!s) return wrong("a string");
        v.literal = *s;
    } else if (kind == "vec2" || kind == "vec3") {
        auto xs = numbers(n, kind == "vec2" ? 2 : 3);
        if (!xs) return wrong(kind == "vec2" ? "an array of two numbers" : "an array of three numbers");
        if (kind == "vec2")
            v.literal = Vec2{(*xs)[0], (*xs)[1]};
        else
            v.literal = Vec3{(*xs)[0], (*xs)[1], (*xs)[2]};
    } else if (kind == "reference") {
        const toml::table* t = n.as_table();
        auto path = t && t->size() == 1 ? (*t)["ref"].value<std::string>() : std::nullopt;
        if (!path) return wrong("a reference { ref = \"Path\" }");
        v.kind = ValueDef::Kind::Ref;
        v.target = references_.add(*path, base, {file, line});
    } else if (kind == "asset") {
        const toml::table* t = n.as_table();
        auto name = t && t->size() == 1 ? (*t)["asset"].value<std::string>() : std::nullopt;
        if (!name) return wrong("an asset { asset = \"name\" }");
        auto asset = assets_.find(*name);
        if (!asset) {
            error(file, line, what + ": no asset '" + *name + "' in the catalogue");
            return std::nullopt;
        }
        v.literal = AssetValue{asset};
    } else if (kind == "list") {
        const toml::array* a = n.as_array();
        if (!a) return wrong("a list [ ... ]");
        v.kind = ValueDef::Kind::List;
        for (std::size_t i = 0; i < a->size(); ++i) {
            const toml::node& item = *a->get(i);
            auto iv = read(file, base, item, shapeOf(item), what + " item " + std::to_string(i));
            if (!iv) return std::nullopt;
            v.items.push_back(std::move(*iv));
        }
    } else {
        error(file, line, what + " cannot be set from content");
        return std::nullopt;
    }
    return v;
}

}  // namespace haulroad
