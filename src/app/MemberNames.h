// The messages of a step that names a class, field, static or operation the game does not have,
// each with the nearest name that exists.
#pragma once

#include <string>

namespace haulroad {
class TypeInfo;
}

namespace haulroad::app {

/// "there is no class named X", with the nearest registered class.
std::string noClass(const std::string& name);
/// "T has no field f", with the nearest field of T.
std::string noField(const TypeInfo& type, const std::string& field);
/// "T has no static field f", with the nearest static of T.
std::string noStatic(const TypeInfo& type, const std::string& field);
/// "T has no operation 'op'", with the nearest operation of T.
std::string noOperation(const TypeInfo& type, const std::string& operation);

}  // namespace haulroad::app
