// The checks. A check whose target cannot be found fails too, with the reason in place of "got".
#include "app/ExpectationChecker.h"

#include "core/PrefsKeys.h"

#include <array>
#include <cmath>
#include <vector>

#include "app/MemberNames.h"
#include "core/PrefsKeys.h"
#include "platform/engine/ImmediateUi.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiText.h"
#include "platform/services/ClosestMatch.h"

namespace haulroad::app {
namespace {

using scenario::Action;
using scenario::formatStep;
using scenario::formatToken;
using scenario::formatValue;

// "expected <the step as written, without 'expect '>, got <actual>"
std::string withoutExpect(const Action& step) {
    // Text that does not start with the prefix is kept whole, so a failure still shows the
    // complete step.
    std::string text = formatStep(step);
    constexpr std::string_view prefix = "expect ";
    if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
    return text;
}

std::string expected(const Action& step, const std::string& got) {
    return "expected " + withoutExpect(step) + ", got " + got;
}

std::string yesNo(bool b) {
    return b ? "yes" : "no";
}

// The kind of a written value and of a value the game holds, in the words of a failed check.
const char* literalKind(const scenario::Literal& l) {
    switch (l.kind) {
        case scenario::Literal::Kind::Int:
            return "an int";
        case scenario::Literal::Kind::Float:
            return "a float";
        case scenario::Literal::Kind::Bool:
            return "a yes/no";
        case scenario::Literal::Kind::String:
        case scenario::Literal::Kind::Word:
            break;
    }
    return "a string";
}

// Value holds one alternative at a time, so the order of these tests does not matter. "nothing" is
// left for a value that holds none of them.
const char* valueKind(const Value& v) {
    if (v.is<bool>()) return "a yes/no";
    if (v.is<std::int32_t>()) return "an int";
    if (v.is<float>()) return "a float";
    if (v.is<std::string>()) return "a string";
    if (v.is<Vec2>()) return "a vector x,y";
    if (v.is<Vec3>()) return "a vector x,y,z";
    if (v.is<RefValue>()) return "a reference";
    if (v.is<AssetValue>()) return "an asset";
    if (v.is<ValueList>()) return "a list";
    return "nothing";
}

// A check whose written value is of another kind than the game's can never pass: an int field
// against "1", a float against a whole number of another kind. Written text stands for vectors,
// references, assets and lists, and a whole number for a float, so those are not told apart.
bool kindsDiffer(const Value& actual, const scenario::Literal& l) {
    using K = scenario::Literal::Kind;
    // Quoted text and a bare word count alike here: either can be compared with a string, vector,
    // reference, asset or list.
    const bool textual = l.kind == K::String || l.kind == K::Word;
    if (actual.is<bool>()) return l.kind != K::Bool;
    if (actual.is<std::int32_t>()) return l.kind != K::Int;
    if (actual.is<float>()) return l.kind != K::Int && l.kind != K::Float;
    // A field without a value has no kind to contrast, so the plain message is used and its "got"
    // part already reads "nothing".
    if (actual.is<std::monostate>()) return false;
    // What remains can only be matched by text: the number 5 written for a vector differs in kind,
    // while "1,2,3" does not, even if its numbers are wrong.
    return !textual;
}

// "expected <step>, got <actual>", telling both kinds when they differ.
std::string mismatch(const Action& step, const scenario::Literal& written, const Value& actual,
                     const std::string& got) {
    // An int field holding 1 and checked against "1" ends in: "1" (a string), got 1 (an int).
    // Without the kinds the two sides would look nearly the same.
    if (!kindsDiffer(actual, written)) return expected(step, got);
    return "expected " + withoutExpect(step) + " (" + literalKind(written) + "), got " + got + " (" +
           valueKind(actual) + ")";
}

// Each type the store can hold must be one that Value can be built from, or this stops compiling.
Value prefsValue(const PrefsEntry& e) {
    return std::visit([](const auto& v) { return Value(v); }, e.value);
}

}  // namespace

using scenario::ExpectEnabled;
using scenario::ExpectField;
using scenario::ExpectFlag;
using scenario::ExpectJournal;
using scenario::ExpectPref;
using scenario::ExpectScene;
using scenario::ExpectSplat;
using scenario::ExpectStatic;
using scenario::ExpectText;
using scenario::ExpectTimescale;

std::string ExpectationChecker::check(const ExpectScene& e) const {
    const Engine& engine = session_.engine();
    const std::string& now = engine.activeSceneName();
    if (now == e.scene) return {};
    std::string got = now.empty() ? "no scene (before boot)" : formatToken(now);
    // The hint is added only when the engine does not know the wanted scene, which separates a
    // misspelt name from a real scene that is simply not active.
    if (!engine.hasScene(e.scene))
        got += "; there is no scene named " + formatToken(e.scene) + didYouMean(e.scene, engine.sceneNames());
    return expected(e, got);
}

// Returns the reason when the target is not found and leaves value untouched; an empty return
// means value was set. Exists has to be handled by the caller, since it would otherwise end in the
// activeInHierarchy branch.
std::string ExpectationChecker::flagValue(const ExpectFlag& e, bool& value) const {
    using Flag = ExpectFlag::Flag;
    if (e.flag == Flag::Interactable) {
        auto button = targets_.component<UiButton>(e.target);
        if (!button.target) return button.error;
        value = button.target->interactable;
        return {};
    }
    if (e.flag == Flag::Kinematic) {
        auto body = targets_.component<RigidBody>(e.target);
        if (!body.target) return body.error;
        value = body.target->isKinematic();
        return {};
    }
    auto o = targets_.object(e.target);
    if (!o.target) return o.error;
    // Self reads the object's own switch, while the other flag that reaches this line also depends
    // on the object's parents.
    value = e.flag == Flag::Self ? o.target->activeSelf() : o.target->activeInHierarchy();
    return {};
}

std::string ExpectationChecker::check(const ExpectFlag& e) const {
    if (e.flag == ExpectFlag::Flag::Exists) {
        // A missing object is a valid answer to this question, not an error, so the path is
        // resolved directly. Expecting "no" passes when nothing is found; expecting "yes" puts the
        // resolver's reason in the message.
        PathResolver::Result r = targets_.paths().resolve(e.target);
        const bool exists = r.object != nullptr;
        if (exists == e.expected) return {};
        return expected(e, exists ? "yes" : "no (" + r.error + ")");
    }
    bool value = false;
    // A lookup failure is returned as it is and fails the check even when the step expected "no",
    // since an absent button is not the same as a disabled one.
    if (std::string err = flagValue(e, value); !err.empty()) return err;
    return value == e.expected ? std::string() : expected(e, yesNo(value));
}

std::string ExpectationChecker::check(const ExpectText& e) const {
    auto text = targets_.component<UiText>(e.target);
    if (!text.target) return text.error;
    // The whole text has to be equal, including case and spaces; a part of it is not enough.
    if (text.target->text() == e.text) return {};
    return expected(e, formatToken(text.target->text(), true));
}

std::string ExpectationChecker::check(const ExpectEnabled& e) const {
    auto c = targets_.component(e.target, e.type);
    if (!c.target) return c.error;
    if (c.target->enabled() == e.expected) return {};
    return expected(e, yesNo(c.target->enabled()));
}

std::string ExpectationChecker::check(const ExpectField& e) const {
    auto c = targets_.component(e.target, e.field.type);
    if (!c.target) return c.error;
    // The field is looked up on the type of the component that was found, and the value is read
    // afresh at each check. A misspelt member therefore fails with its own message and not as a
    // wrong value.
    const FieldInfo* f = c.target->type().field(e.field.member);
    if (!f) return noField(c.target->type(), e.field.member);
    const Value v = f->get(*c.target);
    if (literals_.matches(v, e.value)) return {};
    return mismatch(e, e.value, v, literals_.describe(v));
}

std::string ExpectationChecker::check(const ExpectStatic& e) const {
    // Statics belong to a class, so the type comes from the registry and no scene object has to
    // exist for the check.
    const TypeInfo* type = TypeRegistry::global().find(e.field.type);
    if (!type) return noClass(e.field.type);
    const StaticInfo* s = type->staticField(e.field.member);
    if (!s) return noStatic(*type, e.field.member);
    const Value v = s->get();
    if (literals_.matches(v, e.value)) return {};
    return mismatch(e, e.value, v, literals_.describe(v));
}

std::string ExpectationChecker::check(const ExpectPref& e) const {
    // The vector must outlive found, which points into it and is used until the end of the method.
    const std::vector<PrefsEntry> entries = session_.services().prefs.entries();
    const PrefsEntry* found = nullptr;
    for (const PrefsEntry& entry : entries) {
        if (entry.key == e.key) found = &entry;
    }
    // A step without a value expects the key to be absent, so finding it is the failure and its
    // stored value is shown.
    if (!e.value) return found ? expected(e, literals_.describe(prefsValue(*found))) : std::string();
    if (!found) {
        // A key the game does not know is most likely a misspelt one it does.
        if (PrefsKeys::typeOf(e.key)) return expected(e, "absent");
        // Suggestions are drawn from the game's fixed keys and from whatever is in the store now,
        // so a key that was written under a name outside the fixed list can be offered too.
        std::vector<std::string> keys;
        for (const PrefsKeys::Known& k : PrefsKeys::fixedKeys()) keys.emplace_back(k.name);
        for (const PrefsEntry& entry : entries) keys.push_back(entry.key);
        return expected(e, "absent" + didYouMean(e.key, keys));
    }
    const Value v = prefsValue(*found);
    if (literals_.matches(v, *e.value)) return {};
    // The store's own type name is always told; the written kind only when it cannot match.
    const std::string got = literals_.describe(v) + " (" + std::string(prefsTypeName(found->type)) + ")";
    if (!kindsDiffer(v, *e.value)) return expected(e, got);
    // Here got already ends with the store's type name, so only the kind of the written value is
    // added; going through mismatch would name the stored kind twice.
    return "expected " + withoutExpect(e) + " (" + literalKind(*e.value) + "), got " + got;
}

std::string ExpectationChecker::check(const ExpectTimescale& e) const {
    const float now = session_.engine().timeScale();
    // The difference is absolute and the limit itself still passes: with 1e-4, an expected 0.5
    // accepts 0.50005 but not 0.5002.
    if (std::fabs(now - e.scale) <= LiteralConverter::kFloatTolerance) return {};
    return expected(e, formatValue(scenario::Value{now}));
}

std::string ExpectationChecker::check(const ExpectSplat& e) const {
    auto terrain = targets_.component<Terrain>(e.target);
    if (!terrain.target) return terrain.error;
    const TerrainData* data = terrain.target->currentData();
    const std::string where = formatToken(scenario::formatPath(e.target));
    if (!data) return "the Terrain on " + where + " has no terrain data";
    // Indices come straight from the script, so they are tested before weight is read with them.
    // The message gives the map's size and layer count to show which index went too far.
    if (!data->contains(e.i, e.j, e.layer)) {
        return "cell (" + std::to_string(e.i) + ", " + std::to_string(e.j) + ") layer " +
               std::to_string(e.layer) + " is outside the splat map of " + where + " (" +
               std::to_string(data->resolution()) + " x " + std::to_string(data->resolution()) + ", " +
               std::to_string(data->layers()) + " layers)";
    }
    const float now = data->weight(e.i, e.j, e.layer);
    if (std::fabs(now - e.value) <= LiteralConverter::kFloatTolerance) return {};
    return expected(e, formatValue(scenario::Value{now}));
}

std::string ExpectationChecker::check(const ExpectJournal& e) const {
    const auto& entries = session_.engine().journal().entries();
    const JournalEntry* match = nullptr;
    // Collected along with the search because the failure message lists what was recorded instead.
    // The pointers refer to journal entries and are used only within this call.
    std::vector<const JournalEntry*> sameKind;
    for (const JournalEntry& entry : entries) {
        if (entry.kind != e.kind) continue;
        sameKind.push_back(&entry);
        // Keeps the first entry that contains the text anywhere in it. An empty text is contained
        // in every string, so it matches the first entry of the kind.
        if (!match && entry.text.find(e.text) != std::string::npos) match = &entry;
    }
    // Covers both forms of the step: an entry that was wanted and found, and one that was unwanted
    // and not found.
    if (e.present == (match != nullptr)) return {};
    // A match at this point means the entry should not have been there, so the message quotes it
    // with the frame it was written in.
    if (match)
        return expected(e, formatToken(match->text, true) + " at frame " + std::to_string(match->frame));
    if (sameKind.empty()) return expected(e, "no " + e.kind + " entries at all");
    // The latest few of that kind, which usually show what happened instead.
    constexpr std::size_t kShown = 5;
    std::string seen;
    // With 8 entries of the kind, from is 3 and entries 3 to 7 are shown. With 5 or fewer it is 0,
    // which also drops the word "latest" from the message because nothing was left out.
    const std::size_t from = sameKind.size() > kShown ? sameKind.size() - kShown : 0;
    for (std::size_t i = from; i < sameKind.size(); ++i) {
        seen += (seen.empty() ? "" : ", ") + formatToken(sameKind[i]->text, true);
    }
    return expected(
        e, "no such entry (" + std::string(from ? "latest " : "") + e.kind + " entries: " + seen + ")");
}

std::string ExpectationChecker::check(const scenario::ExpectButton& e) const {
    const auto& pass = session_.engine().immediateUi().lastPass();
    auto describe = [](const ImmediateButton& b) {
        auto num = [](float v) { return formatValue(scenario::Value{v}); };
        return formatToken(b.label, true) + " at " + num(b.x) + " " + num(b.y) + " " + num(b.w) + " " +
               num(b.h);
    };
    // Labels must be equal, and the first button with the label is the one checked. If two share a
    // label, the rectangle of the second is not looked at.
    const ImmediateButton* found = nullptr;
    for (const ImmediateButton& b : pass) {
        if (b.label == e.label) {
            found = &b;
            break;
        }
    }
    // An unwanted button fails on its label alone; a rectangle in the step plays no part.
    if (!e.present) return found ? expected(e, describe(*found)) : std::string();
    if (!found) {
        std::string drawn;
        std::vector<std::string> labels;
        for (const ImmediateButton& b : pass) {
            drawn += (drawn.empty() ? "" : ", ") + formatToken(b.label, true);
            labels.push_back(b.label);
        }
        return expected(e, "no such button (drawn: " + (drawn.empty() ? std::string("none") : drawn) + ")" +
                               didYouMean(e.label, labels));
    }
    if (!e.rect) return {};
    // The order x, y, w, h must be the order in which the step stores its rectangle, since the two
    // are compared index by index.
    const std::array<float, 4> got{found->x, found->y, found->w, found->h};
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (std::fabs(got[i] - (*e.rect)[i]) > LiteralConverter::kFloatTolerance)
            return expected(e, describe(*found));
    }
    return {};
}

std::string ExpectationChecker::check(const scenario::ExpectOrder& e) const {
    // Each text must be found in an entry after the one that matched the text before it.
    const auto& entries = session_.engine().journal().entries();
    // Carried over from one text to the next and never moved back. Taking the earliest match each
    // time leaves the most entries for the later texts, so a possible order is not missed.
    std::size_t at = 0;
    for (std::size_t t = 0; t < e.texts.size(); ++t) {
        while (at < entries.size() &&
               (entries[at].kind != e.kind || entries[at].text.find(e.texts[t]) == std::string::npos))
            ++at;
        if (at == entries.size()) {
            const std::string missing = formatToken(e.texts[t], true);
            // The first text has no predecessor to name; later ones name the text before them, as
            // the search only covered what follows that match.
            return expected(e, t == 0 ? "no " + e.kind + " entry with " + missing
                                      : "no " + e.kind + " entry with " + missing + " after " +
                                            formatToken(e.texts[t - 1], true));
        }
        // Steps past the matched entry so that it cannot serve twice: the same text written two
        // times needs two separate entries.
        ++at;
    }
    return {};
}

namespace {

std::string showPosition(Vec3 p) {
    return "(" + formatValue(scenario::Value{p.x}) + ", " + formatValue(scenario::Value{p.y}) + ", " +
           formatValue(scenario::Value{p.z}) + ")";
}

}  // namespace

std::string ExpectationChecker::check(const scenario::ExpectPosition& e) const {
    auto o = targets_.object(e.target);
    if (!o.target) return o.error;
    const Vec3 now = o.target->position();
    const float off = Vec3::distance(now, {e.x, e.y, e.z});
    // The tolerance is a radius around the expected point, not a limit for each axis. Being off by
    // 0.3 in x and 0.4 in z is 0.5 away, which passes with 0.5 and fails with 0.4.
    if (off <= e.tolerance) return {};
    return expected(e, showPosition(now) + ", " + formatValue(scenario::Value{off}) + " away");
}

std::string ExpectationChecker::check(const scenario::ExpectNear& e) const {
    auto a = targets_.object(e.target);
    if (!a.target) return a.error;
    auto b = targets_.object(e.other);
    // Both objects must be found; the first one missing is reported and the other is then not
    // looked up.
    if (!b.target) return b.error;
    const float apart = Vec3::distance(a.target->position(), b.target->position());
    // A distance equal to the limit passes. There is no lower bound, so two objects at the same
    // point are near each other.
    if (apart <= e.distance) return {};
    return expected(e, formatValue(scenario::Value{apart}) + " apart, at " +
                           showPosition(a.target->position()) + " and " + showPosition(b.target->position()));
}

}  // namespace haulroad::app
