// Field values of the scene files, checked against the kind of the field they set.
#include "scenes/FieldValueReader.h"

#include <cmath>
#include <limits>

#include "platform/services/ClosestMatch.h"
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
    // An inner list declares no item kind, so its length decides: [1, 2] is read as vec2, [1, 2,
    // 3] as vec3 and other lengths as a nested list. An inner list of two or three items must
    // therefore hold numbers only.
    if (const toml::array* a = n.as_array())
        return a->size() == 2 ? "vec2" : a->size() == 3 ? "vec3" : "list";
    // Dates and times end here; read() has no branch for "none" and refuses them as not settable.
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

// A string as a message shows it: in double quotes, with quotes, backslashes and control
// characters escaped so that nothing of the file can break the message's line.
std::string quotedText(const std::string& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    // The unsigned type matters: where char is signed, a UTF-8 byte from 0x80 up would be
    // negative, pass the test below 0x20 and index kHex out of bounds.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // High half first, then low: a newline, 0x0a, becomes \x0a.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

float FieldValueReader::narrow(double x) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
    // Compared as doubles, before the cast: 1e39 lies above the largest float, about 3.4e38, and
    // gives infinity.
    if (x > kMax) return std::numeric_limits<float>::infinity();
    if (x < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

std::string FieldValueReader::show(const toml::node& n) {
    // The exact lookups keep 12 and 12.0 apart, so an integer is not shown as a float. The
    // spelling in the file comes first; the formatted number is the fallback.
    if (auto i = n.value_exact<int64_t>()) return TomlFile::written(n).value_or(std::to_string(*i));
    if (auto d = n.value_exact<double>()) return TomlFile::written(n).value_or(FieldRange::show(*d));
    if (auto b = n.value_exact<bool>()) return *b ? "true" : "false";
    if (auto s = n.value_exact<std::string>()) return quotedText(*s);
    if (const toml::array* a = n.as_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < a->size(); ++i) out += (i ? ", " : "") + show(*a->get(i));
        return out + "]";
    }
    return describe(n);
}

std::string FieldValueReader::checkRange(const toml::node& n, const FieldRange& range) {
    if (range.isAny()) return {};
    std::string why;
    // A lambda cannot name itself, so it receives itself as `self` to descend into nested arrays.
    // Once `why` is set the remaining nodes return at once, so the first bad number decides the
    // message. Strings and tables hold nothing to check and pass.
    auto visit = [&](const toml::node& x, auto& self) -> void {
        if (!why.empty()) return;
        if (x.is_number()) {
            why = range.check(x.value<double>().value_or(0));
        } else if (const toml::array* a = x.as_array()) {
            for (const toml::node& item : *a) self(item, self);
        }
    };
    visit(n, visit);
    // The whole value is shown, not just the bad number, so that a vector can be recognised in the
    // file.
    return why.empty() ? why : why + ", got " + show(n);
}

std::optional<std::vector<float>> FieldValueReader::numbers(const toml::node& n, std::size_t count) {
    const toml::array* a = n.as_array();
    // The length must match exactly, so a vec3 field refuses [1, 2] instead of filling up the
    // third number. Integers and floats may be mixed.
    if (!a || a->size() != count) return std::nullopt;
    std::vector<float> out;
    for (const toml::node& x : *a) {
        if (!x.is_number()) return std::nullopt;
        out.push_back(narrow(x.value<double>().value_or(0)));
    }
    return out;
}

std::int32_t FieldValueReader::toInt(std::int64_t i, const std::string& file, int line) {
    // The limits are compared in 64 bits; after the cast 4294967296 would already have become 0
    // and look valid.
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
        error(file, line, "the integer " + std::to_string(i) + " is out of range (32 bits)");
        return 0;
    }
    return static_cast<std::int32_t>(i);
}

// Checks the range first, then the shape, and returns nothing when the value cannot be used. List
// items come back through here with their own kind and the same range. A returned value alone does
// not prove the field was right: an integer beyond 32 bits adds an error and still yields 0, so
// callers have to look at the errors too.
std::optional<ValueDef> FieldValueReader::read(const std::string& file, int base, const toml::node& n,
                                               const std::string& kind, const std::string& what,
                                               const FieldRange& range) {
    const int line = TomlFile::line(n);
    // Records the error and returns the empty result in one go, so that a branch can end with
    // `return wrong(...)`.
    auto wrong = [&](const std::string& expected) -> std::optional<ValueDef> {
        // The value itself too, unless it is a table or a long list that would bury the message.
        const std::string shown = n.is_table() ? std::string() : show(n);
        error(file, line,
              what + " expects " + expected + ", got " + describe(n) +
                  (shown.empty() || shown.size() > 60 ? "" : " (" + shown + ")"));
        return std::nullopt;
    };
    if (kind == "int" || kind == "float" || kind == "vec2" || kind == "vec3") {
        // A number of the wrong type is also tested here, so -1.5 for a positive int field is
        // reported for its range, while 1.5 passes and is then refused as no integer. Lists are
        // left out because their items are checked one by one in the recursive call.
        if (std::string why = checkRange(n, range); !why.empty() && (n.is_number() || n.is_array())) {
            error(file, line, what + " " + why);
            return std::nullopt;
        }
    }
    ValueDef v;
    if (kind == "bool") {
        auto b = n.value_exact<bool>();
        if (!b) return wrong("true or false");
        v.literal = *b;
    } else if (kind == "int") {
        // The exact lookup refuses 2.0 for an int field, where the converting one would accept it
        // as 2. A float field is looser and takes a plain 3.
        auto i = n.value_exact<int64_t>();
        if (!i) return wrong("an integer");
        v.literal = toInt(*i, file, line);
    } else if (kind == "float") {
        if (!n.is_number()) return wrong("a number");
        v.literal = narrow(n.value<double>().value_or(0));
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
        // The table must hold `ref` and nothing else; a second key makes the whole value wrong
        // instead of being ignored.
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
            // The catalogue can ask for silence about a name. The field then gets no value and no
            // error is added here, so an empty result does not imply a message.
            if (!assets_.reportsMissing(*name)) return std::nullopt;
            std::vector<std::string> names;
            for (const auto& entry : assets_.all()) names.push_back(entry.first);
            error(file, line,
                  what + ": no asset '" + *name + "' in the catalogue" + didYouMean(*name, names));
            return std::nullopt;
        }
        v.literal = AssetValue{asset};
    } else if (kind == "list") {
        const toml::array* a = n.as_array();
        if (!a) return wrong("a list [ ... ]");
        v.kind = ValueDef::Kind::List;
        for (std::size_t i = 0; i < a->size(); ++i) {
            const toml::node& item = *a->get(i);
            // Items are counted from 0 and the label grows with depth, as in "Type.field item 1
            // item 0". The first item that fails drops the whole list, so later items are not
            // looked at until it is corrected.
            auto iv = read(file, base, item, shapeOf(item), what + " item " + std::to_string(i), range);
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
