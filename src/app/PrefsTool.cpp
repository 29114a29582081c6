// The prefs tool. Reading a save that does not exist yet creates nothing: it is simply empty. list
// and get only look (a damaged save is reported and left where it is); a change that does not
// reach the file is an error, never a quiet success.
#include "app/PrefsTool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Scenario.h"
#include "app/TerminalText.h"
#include "core/PrefsKeys.h"
#include "platform/services/NumberText.h"

namespace haulroad::app {
namespace {

// list asks for quotes so that a string with spaces stays one token on its line; get asks for the
// bare text. Numbers look the same either way.
std::string valueText(const PrefsEntry& e, bool quoteStrings) {
    if (auto s = std::get_if<std::string>(&e.value))
        return quoteStrings ? scenario::formatToken(*s, true) : *s;
    return std::visit([](const auto& v) { return scenario::formatValue(scenario::Value{v}); }, e.value);
}

nlohmann::json jsonValue(const PrefsEntry& e) {
    if (const float* f = std::get_if<float>(&e.value); f && !std::isfinite(*f))
        return *f > 0 ? "inf" : "-inf";  // JSON has no infinity; the store can hold one
    return std::visit([](const auto& v) { return nlohmann::json(v); }, e.value);
}

nlohmann::json jsonEntry(const PrefsEntry& e) {
    return {{"type", std::string(prefsTypeName(e.type))}, {"value", jsonValue(e)}};
}

// Accepts text only if the number uses all of it: for "12abc" reading stops at the a and the
// result is false. out may have been written by then (12 here), so callers must test the result
// before using it.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        const NumberRead r = readFloatText(text, out);
        return !text.empty() && r.ec == std::errc{} && r.used == text.size();
    } else {
        const char* end = text.data() + text.size();
        auto [p, ec] = std::from_chars(text.data(), end, out);
        return !text.empty() && ec == std::errc{} && p == end;
    }
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Edits (insert, delete, replace) between two short keys, case ignored.
std::size_t distance(std::string_view a, std::string_view b) {
    const std::string x = lower(a), y = lower(b);
    // One row of the edit distance table is enough. After round i, row[j] is the number of edits
    // from the first i letters of x to the first j of y; before the first round that is j
    // insertions.
    std::vector<std::size_t> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t above = row[j];
            // Before the assignment row[j] is still the value from the round above (a deletion),
            // row[j - 1] is already new (an insertion), and diagonal is the old row[j - 1] (a
            // match or a replacement). From "cat" to "cart" the result is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

// The fixed key nearest to a typo, if one is near enough to be meant.
std::string_view nearestKey(std::string_view key) {
    std::string_view best;
    std::size_t bestDistance = 3;  // more edits than this is another word
    for (const PrefsKeys::Known& k : PrefsKeys::fixedKeys()) {
        const std::size_t d = distance(key, k.name);
        // Strictly less, so at most two edits are accepted and a tie goes to the key listed first.
        // With nothing near enough the result is empty, which knownKeyFits tests for.
        if (d < bestDistance) {
            best = k.name;
            bestDistance = d;
        }
    }
    return best;
}

std::string knownKeysList() {
    std::string out;
    for (const PrefsKeys::Known& k : PrefsKeys::fixedKeys())
        out += "  " + std::string(k.name) + " " + std::string(prefsTypeName(k.type)) + "\n";
    // These keys are a prefix followed by a number, so N stands for that number in the listing.
    for (std::string_view prefix : PrefsKeys::kBuiltPrefixes) out += "  " + std::string(prefix) + "N int\n";
    return out;
}

}  // namespace

bool PrefsTool::exists() const {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing. So does a path that cannot be examined: its type is not not_found, and opening the
    // store is then left to deal with it.
    return std::filesystem::symlink_status(path_, ec).type() != std::filesystem::file_type::not_found;
}

// The callback holds this, so the store must not outlive the tool; the callers keep it in a local
// variable. Its messages pass through printable before they reach the terminal.
std::unique_ptr<PrefsStore> PrefsTool::open(PrefsStore::Access access) const {
    return std::make_unique<PrefsStore>(
        path_, [this](std::string_view line) { err_ << "prefs: " << printable(line) << '\n'; }, access);
}

int PrefsTool::notStored(const char* command, const PrefsStore& store) const {
    // The store has said why on err already, unless the failure was the final flush.
    if (store.memoryOnlyReason().empty()) err_ << "prefs: " << path_.string() << " could not be written\n";
    err_ << "prefs " << command << ": nothing was stored in " << path_.string() << '\n';
    return kNotStored;
}

bool PrefsTool::refuseEmptyKey(const char* command, const std::string& key) const {
    if (!key.empty()) return false;
    err_ << "prefs " << command << ": the key is empty\n";
    return true;
}

// Decides whether set may use the key with this type, and explains a refusal on err. A key the
// game knows must have its own type even with --force; the option just lets unknown keys through.
bool PrefsTool::knownKeyFits(const std::string& key, const std::string& type) const {
    if (std::optional<PrefsType> known = PrefsKeys::typeOf(key)) {
        if (prefsTypeName(*known) == type) return true;
        const std::string_view name = prefsTypeName(*known);
        err_ << "prefs set: " << key << " is " << (name == "int" ? "an " : "a ") << name
             << " key; the game would read a " << type << " under it as absent\n";
        return false;
    }
    if (options_.force) return true;
    err_ << "prefs set: the game does not know the key '" << key << "'";
    if (std::string_view near = nearestKey(key); !near.empty()) {
        err_ << "; did you mean " << near << "?\n";
    } else {
        err_ << ". Keys the game knows:\n" << knownKeysList();
    }
    err_ << "Use --force to store a key of your own.\n";
    return false;
}

int PrefsTool::list() const {
    auto store = open(PrefsStore::Access::ReadOnly);
    // Returned as a failure so that a save that could not be read is not shown as an empty one.
    if (store->unreadable()) return kNotStored;
    const std::vector<PrefsEntry> entries = store->entries();
    if (options_.json) {
        nlohmann::json all = nlohmann::json::object();
        for (const PrefsEntry& e : entries) all[e.key] = jsonEntry(e);
        out_ << all.dump(2) << '\n';
        return kOk;
    }
    for (const PrefsEntry& e : entries) {
        out_ << printable(e.key) << ' ' << prefsTypeName(e.type) << ' ' << printable(valueText(e, true))
             << '\n';
    }
    return kOk;
}

int PrefsTool::get(const std::string& key) const {
    if (refuseEmptyKey("get", key)) return kBadArguments;
    auto store = open(PrefsStore::Access::ReadOnly);
    if (store->unreadable()) return kNotStored;
    // Goes through the entries because one entry gives both the type and the value, which the JSON
    // form needs.
    for (const PrefsEntry& e : store->entries()) {
        if (e.key != key) continue;
        if (options_.json) {
            nlohmann::json one = jsonEntry(e);
            one["key"] = e.key;
            out_ << one.dump() << '\n';
        } else {
            out_ << printable(valueText(e, false)) << '\n';
        }
        return kOk;
    }
    err_ << "prefs: " << key << " is not stored in " << path_.string() << '\n';
    return kNotFound;
}

int PrefsTool::set(const std::string& key, const std::string& type, const std::string& value) const {
    if (refuseEmptyKey("set", key)) return kBadArguments;
    // The arguments are checked in full before the store is opened, so a bad value or key leaves
    // the save untouched.
    std::int32_t i = 0;
    float f = 0;
    if (type == "int") {
        if (!parseWhole(value, i)) {
            err_ << "prefs set: '" << value
                 << "' is not an int (a whole number from -2147483648 to 2147483647)\n";
            return kBadArguments;
        }
    } else if (type == "float") {
        // The reader may accept infinity or a number that is not finite, so this is tested
        // separately from the syntax.
        if (!parseWhole(value, f) || !std::isfinite(f)) {
            err_ << "prefs set: '" << value << "' is not a float (a finite decimal number such as 2.5)\n";
            return kBadArguments;
        }
    } else if (type != "string") {
        err_ << "prefs set: unknown type '" << type << "' (expected int, float or string)\n";
        return kBadArguments;
    }
    if (!knownKeyFits(key, type)) return kBadArguments;
    auto store = open(PrefsStore::Access::ReadWrite);
    // Tested before the change, because a store that is not persistent could take the value in
    // memory and lose it on exit.
    if (!store->persistent()) return notStored("set", *store);
    if (type == "int") {
        store->setInt(key, i);
    } else if (type == "float") {
        store->setFloat(key, f);
    } else {
        store->setString(key, value);
    }
    // The setters report nothing here, so success rests on the flush.
    if (!store->flush()) return notStored("set", *store);
    return kOk;
}

int PrefsTool::remove(const std::string& key) const {
    if (refuseEmptyKey("delete", key)) return kBadArguments;
    // Without a save there is no need to open one for writing; the key is simply reported as not
    // found, just as when the save exists but lacks it.
    if (exists()) {
        auto store = open(PrefsStore::Access::ReadWrite);
        if (!store->persistent()) return notStored("delete", *store);
        if (store->hasKey(key)) {
            store->deleteKey(key);
            return store->flush() ? kOk : notStored("delete", *store);
        }
    }
    err_ << "prefs: " << key << " is not stored in " << path_.string() << '\n';
    return kNotFound;
}

int PrefsTool::reset() const {
    // Nothing to clear is already the wanted state, so unlike delete this counts as success.
    if (!exists()) return kOk;
    auto store = open(PrefsStore::Access::ReadWrite);
    if (!store->persistent()) return notStored("reset", *store);
    store->deleteAll();
    return store->flush() ? kOk : notStored("reset", *store);
}

}  // namespace haulroad::app
