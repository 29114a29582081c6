// The prefs tool. Reading a save that does not exist yet creates nothing: it is simply empty.
#include "app/PrefsTool.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "app/Scenario.h"
#include "platform/services/PrefsStore.h"

namespace haulroad::app {
namespace {

std::string valueText(const PrefsEntry& e, bool quoteStrings) {
    if (auto s = std::get_if<std::string>(&e.value))
        return quoteStrings ? scenario::formatToken(*s, true) : *s;
    return std::visit([](const auto& v) { return scenario::formatValue(scenario::Value{v}); }, e.value);
}

template <class T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && p == end;
}

}  // namespace

bool PrefsTool::exists() const {
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
}

std::unique_ptr<PrefsStore> PrefsTool::open() const {
    return std::make_unique<PrefsStore>(path_, [this](std::string_view line) { err_ << line << '\n'; });
}

int PrefsTool::list() const {
    if (!exists()) return kOk;
    auto store = open();
    for (const PrefsEntry& e : store->entries()) {
        out_ << e.key << ' ' << prefsTypeName(e.type) << ' ' << valueText(e, true) << '\n';
    }
    return kOk;
}

int PrefsTool::get(const std::string& key) const {
    if (exists()) {
        auto store = open();
        for (const PrefsEntry& e : store->entries()) {
            if (e.key != key) continue;
            out_ << valueText(e, false) << '\n';
            return kOk;
        }
    }
    err_ << "prefs: " << key << " is not stored in " << path_.string() << '\n';
    return kNotFound;
}

int PrefsTool::set(const std::string& key, const std::string& type, const std::string& value) const {
    if (key.empty()) {
        err_ << "prefs set: the key is empty\n";
        return kBadArguments;
    }
    std::int32_t i = 0;
    float f = 0;
    if (type == "int") {
        if (!parseWhole(value, i)) {
            err_ << "prefs set: '" << value
                 << "' is not an int (a whole number from -2147483648 to 2147483647)\n";
            return kBadArguments;
        }
    } else if (type == "float") {
        if (!parseWhole(value, f) || !std::isfinite(f)) {
            err_ << "prefs set: '" << value << "' is not a float (a finite decimal number such as 2.5)\n";
            return kBadArguments;
        }
    } else if (type != "string") {
        err_ << "prefs set: unknown type '" << type << "' (expected int, float or string)\n";
        return kBadArguments;
    }
    auto store = open();
    if (type == "int") {
        store->setInt(key, i);
    } else if (type == "float") {
        store->setFloat(key, f);
    } else {
        store->setString(key, value);
    }
    store->flush();
    return kOk;
}

int PrefsTool::remove(const std::string& key) const {
    if (!exists()) return kOk;
    auto store = open();
    store->deleteKey(key);
    store->flush();
    return kOk;
}

int PrefsTool::reset() const {
    if (!exists()) return kOk;
    auto store = open();
    store->deleteAll();
    store->flush();
    return kOk;
}

}  // namespace haulroad::app
