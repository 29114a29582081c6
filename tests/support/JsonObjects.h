// Finding things in the JSON state that `haulroad sim --dump` writes: an object by its path in the
// tree of objects, and a component of an object by its type.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace haulroad::test {

/// The object whose "path" is `path`, searched through `objects` and all their children; null when
/// none has it.
inline nlohmann::json findObject(const nlohmann::json& objects, const std::string& path) {
    for (const nlohmann::json& o : objects) {
        if (o["path"] == path) return o;
        if (nlohmann::json found = findObject(o["children"], path); !found.is_null()) return found;
    }
    return nullptr;
}

/// The first component of `object` whose "type" is `type`; null when it has none.
inline nlohmann::json componentOf(const nlohmann::json& object, const std::string& type) {
    for (const nlohmann::json& c : object["components"]) {
        if (c["type"] == type) return c;
    }
    return nullptr;
}

}  // namespace haulroad::test
