// Typed reads and writes of the saved progress keys, and the keys built at run time.
#include "core/PrefsKeys.h"

#include "platform/services/PrefsStore.h"

namespace haulroad {

std::int32_t PrefsKeys::Int::read(const PrefsStore& store) const {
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
    return "Vehicle" + std::to_string(index);
}
std::string PrefsKeys::VehicleType(std::int32_t id) {
    return "_VehicleType" + std::to_string(id);
}

}  // namespace haulroad
