/*
 * Builds the error texts for a class, field, static or operation that was not found. Each function
 * states what is missing and appends whatever didYouMean makes of the wanted name and the existing
 * ones, collected from the registry or from the given type.
 */
#include "app/MemberNames.h"

#include <vector>

#include "platform/engine/TypeInfo.h"
#include "platform/services/ClosestMatch.h"

namespace haulroad::app {
namespace {

// Needs nothing but a name member, so it serves fields, statics and operations alike.
template <class Info>
std::vector<std::string> namesOf(const std::vector<Info>& infos) {
    std::vector<std::string> out;
    for (const Info& i : infos) out.push_back(i.name);
    return out;
}

}  // namespace

std::string noClass(const std::string& name) {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::global().all()) names.push_back(t->name);
    return "there is no class named " + name + didYouMean(name, names);
}

std::string noField(const TypeInfo& type, const std::string& field) {
    return type.name + " has no field " + field + didYouMean(field, namesOf(type.fields));
}

std::string noStatic(const TypeInfo& type, const std::string& field) {
    return type.name + " has no static field " + field + didYouMean(field, namesOf(type.statics));
}

std::string noOperation(const TypeInfo& type, const std::string& operation) {
    return type.name + " has no operation '" + operation + "'" +
           didYouMean(operation, namesOf(type.operations));
}

}  // namespace haulroad::app
