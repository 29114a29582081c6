// Script literals against engine values.
#include "app/LiteralConverter.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/NumberText.h"

namespace haulroad::app {
namespace {

using scenario::Literal;

bool textual(const Literal& l) {
    return l.kind == Literal::Kind::String || l.kind == Literal::Kind::Word;
}

bool close(float a, float b) {
    // The tolerance is absolute, so it loses its effect for large numbers: above 1024 neighbouring
    // floats are more than 1e-4 apart and only the same float matches. NaN matches nothing, itself
    // included.
    return std::fabs(a - b) <= LiteralConverter::kFloatTolerance;
}

// "x,y" or "x,y,z": plain decimals separated by commas, nothing else.
std::optional<std::vector<float>> parseVector(const std::string& text, std::size_t count) {
    std::vector<float> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        float f = 0;
        const NumberRead r = readFloatText(std::string_view(text).substr(start, end - start), f);
        // The reader must use up the whole piece, so "1.5x" is refused instead of being read as
        // 1.5. Infinity and NaN are refused as well.
        if (r.ec != std::errc{} || r.used != end - start || !std::isfinite(f)) return std::nullopt;
        out.push_back(f);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Counted at the end, so "1,2" is no value for a three-part vector and "1,2,3" none for a
    // two-part one.
    if (out.size() != count) return std::nullopt;
    return out;
}

std::string floatText(float f) {
    return scenario::formatValue(scenario::Value{f});
}

}  // namespace

// Only the kind of current matters, not its content: it decides whether text becomes a reference,
// a vector or a plain string. The second alternative of the result is the error text.
std::variant<Value, std::string> LiteralConverter::toValue(const Literal& l, const Value& current) const {
    if (current.is<RefValue>() && textual(l)) {
        if (l.text.empty()) return Value(RefValue{});
        auto parsed = scenario::parseScenePath(l.text);
        if (auto* why = std::get_if<std::string>(&parsed))
            return "bad path " + scenario::formatToken(l.text) + ": " + *why;
        // The path is resolved against the scene as it is now, and the value keeps the object
        // found, not the path.
        PathResolver::Result r = paths_.resolve(std::get<scenario::ScenePath>(parsed));
        if (!r.object) return "path " + scenario::formatToken(l.text) + ": " + r.error;
        return Value(RefValue{r.object, nullptr});
    }
    if ((current.is<Vec2>() || current.is<Vec3>()) && textual(l)) {
        const std::size_t n = current.is<Vec2>() ? 2 : 3;
        auto v = parseVector(l.text, n);
        if (!v)
            return "bad vector " + scenario::formatToken(l.text, l.quoted) + " (expected " +
                   (n == 2 ? "x,y" : "x,y,z") + ")";
        if (n == 2) return Value(Vec2{(*v)[0], (*v)[1]});
        return Value(Vec3{(*v)[0], (*v)[1], (*v)[2]});
    }
    switch (l.kind) {
        case Literal::Kind::Int:
            // A whole number written for a float field is stored as a float, so 2 becomes 2.0.
            // This relies on an Int literal carrying its floatValue too, as matches does.
            if (current.is<float>()) return Value(l.floatValue);
            return Value(l.intValue);
        case Literal::Kind::Float:
            return Value(l.floatValue);
        case Literal::Kind::Bool:
            return Value(l.boolValue);
        case Literal::Kind::String:
        case Literal::Kind::Word:
            return Value(l.text);
    }
    return Value(l.text);
}

// The kind of actual picks the rule. An int matches only a written int, so 3 does not match 3.0,
// while a float accepts both forms within the tolerance.
bool LiteralConverter::matches(const Value& actual, const Literal& l) const {
    if (auto b = actual.as<bool>()) return l.kind == Literal::Kind::Bool && l.boolValue == *b;
    if (auto i = actual.as<std::int32_t>()) return l.kind == Literal::Kind::Int && l.intValue == *i;
    if (auto f = actual.as<float>()) {
        return (l.kind == Literal::Kind::Int || l.kind == Literal::Kind::Float) && close(l.floatValue, *f);
    }
    if (auto s = actual.as<std::string>()) return textual(l) && l.text == *s;
    if (auto v2 = actual.as<Vec2>()) {
        // A number or yes/no cannot stand for a vector, so it takes the same way out as text that
        // does not parse: no match.
        auto v = textual(l) ? parseVector(l.text, 2) : std::nullopt;
        return v && close((*v)[0], v2->x) && close((*v)[1], v2->y);
    }
    if (auto v3 = actual.as<Vec3>()) {
        auto v = textual(l) ? parseVector(l.text, 3) : std::nullopt;
        return v && close((*v)[0], v3->x) && close((*v)[1], v3->y) && close((*v)[2], v3->z);
    }
    if (auto r = actual.as<RefValue>()) {
        if (!textual(l)) return false;
        if (l.text.empty()) return r->object == nullptr;
        auto parsed = scenario::parseScenePath(l.text);
        const auto* path = std::get_if<scenario::ScenePath>(&parsed);
        // Compares the objects themselves, not their names. The test of r->object comes first
        // because a path that finds nothing also gives null, and a null reference would then match
        // a path that leads nowhere.
        return path && r->object && paths_.resolve(*path).object == r->object;
    }
    // Assets are compared by name alone, and an empty text matches a field with no asset.
    if (auto a = actual.as<AssetValue>()) return textual(l) && l.text == (a->asset ? a->asset->name() : "");
    // Lists are compared as text, so the script must write them just as describe does, "[1, 2]"
    // with a space after each comma. Floats inside get no tolerance beyond their printed form.
    if (actual.is<ValueList>()) return textual(l) && l.text == describe(actual);
    return false;  // a field without a value matches nothing written
}

std::string LiteralConverter::describe(const Value& value) const {
    if (auto b = value.as<bool>()) return *b ? "yes" : "no";
    if (auto i = value.as<std::int32_t>()) return std::to_string(*i);
    if (auto f = value.as<float>()) return floatText(*f);
    if (auto s = value.as<std::string>()) return scenario::formatToken(*s, true);
    if (auto v2 = value.as<Vec2>()) return floatText(v2->x) + "," + floatText(v2->y);
    if (auto v3 = value.as<Vec3>()) return floatText(v3->x) + "," + floatText(v3->y) + "," + floatText(v3->z);
    // A null reference is shown as "", the same text that toValue takes to clear one.
    if (auto r = value.as<RefValue>())
        return r->object ? scenario::formatToken(paths_.pathOf(*r->object)) : "\"\"";
    if (auto a = value.as<AssetValue>()) return a->asset ? scenario::formatToken(a->asset->name()) : "\"\"";
    if (auto l = value.as<ValueList>()) {
        std::string out = "[";
        // Each element goes through describe again, so a nested list gets its own brackets. An
        // empty list gives "[]".
        for (std::size_t i = 0; i < l->size(); ++i) out += (i ? ", " : "") + describe((*l)[i]);
        return out + "]";
    }
    return "nothing";
}

}  // namespace haulroad::app
