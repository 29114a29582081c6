// Typed reads and writes of the saved progress keys, and the keys built at run time.
#include "core/PrefsKeys.h"

#include <charconv>

#include "platform/services/PrefsStore.h"

namespace haulroad {
namespace {

// Takes the type from the key's own struct, so a table entry cannot disagree with the type that
// read and write use.
template <class K>
constexpr PrefsKeys::Known known(const K& key) {
    return {key.name, K::kType};
}

constexpr PrefsKeys::Known kFixed[] = {
    known(PrefsKeys::LevelNoSummer),
    known(PrefsKeys::LevelNoWinter),
    known(PrefsKeys::UnlockLevelsSummer),
    known(PrefsKeys::UnlockLevelsWinter),
    known(PrefsKeys::Game_Coins),
    known(PrefsKeys::Game_TotalPoints),
    known(PrefsKeys::SoundVolume),
    known(PrefsKeys::Restart),
    known(PrefsKeys::sound),
    known(PrefsKeys::Index),
    known(PrefsKeys::DailyReward),
    known(PrefsKeys::currentdate),
    known(PrefsKeys::toggle),
    known(PrefsKeys::PP),
    known(PrefsKeys::VehicleNumber),
    known(PrefsKeys::Mission),
};

// What std::to_string writes for an int32: an optional minus, then digits without leading zeros.
bool isDecimalInt(std::string_view text) {
    std::int32_t v = 0;
    // from_chars stops at the first character it cannot use and reports overflow, so "12x" fails
    // the end test and "99999999999" the error test.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Writing the number back rejects spellings that to_string never makes: "007" comes back as
    // "7" and "-0" as "0".
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size() &&
           std::to_string(v) == text;
}

}  // namespace

std::span<const PrefsKeys::Known> PrefsKeys::fixedKeys() {
    // The table has static storage, so the span stays valid for the whole run.
    return kFixed;
}

std::optional<PrefsType> PrefsKeys::typeOf(std::string_view key) {
    // Fixed names match exactly: "VehicleNumber" is found here, although it also begins with a
    // built prefix.
    for (const Known& k : kFixed)
        if (k.name == key) return k.type;
    // "Vehicle3" leaves "3" and is an Int; "VehicleX" leaves "X" and stays unknown.
    for (std::string_view prefix : kBuiltPrefixes)
        if (key.substr(0, prefix.size()) == prefix && isDecimalInt(key.substr(prefix.size())))
            return PrefsType::Int;
    return std::nullopt;
}

std::int32_t PrefsKeys::Int::read(const PrefsStore& store) const {
    // The key's own absent value is the default, so callers need no presence test unless absence
    // itself matters to them.
    return store.getInt(name, absent);
}
void PrefsKeys::Int::write(PrefsStore& store, std::int32_t value) const {
    store.setInt(name, value);
}

float PrefsKeys::Float::read(const PrefsStore& store) const {
    return store.getFloat(name, absent);
}
void PrefsKeys::Float::write(PrefsStore& store, float value) const {
    store.setFloat(name, value);
}

std::string PrefsKeys::String::read(const PrefsStore& store) const {
    return store.getString(name, absent);
}
void PrefsKeys::String::write(PrefsStore& store, std::string_view value) const {
    store.setString(name, value);
}

// std::to_string writes no leading zeros and keeps the sign of a negative number.
std::string PrefsKeys::Vehicle(std::int32_t index) {
    // typeOf recognises exactly this form, so a change of prefix or number format must also be
    // made in kBuiltPrefixes or isDecimalInt.
    return "Vehicle" + std::to_string(index);
}
std::string PrefsKeys::VehicleType(std::int32_t id) {
    return "_VehicleType" + std::to_string(id);
}

}  // namespace haulroad
