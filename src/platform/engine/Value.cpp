/*
 * Names the held kind by variant index, so the table must keep the order of the variant's
 * alternatives.
 */
#include "platform/engine/Value.h"

namespace haulroad {

const char* Value::kindName() const {
    static constexpr const char* kNames[] = {"none", "bool", "int",       "float", "string",
                                             "vec2", "vec3", "reference", "asset", "list"};
    return kNames[v.index()];
}

}  // namespace haulroad
