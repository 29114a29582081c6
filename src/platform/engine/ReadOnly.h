// A field the state dump and the scenario runner may read but not write: the owning class keeps it
// private and changes it itself; reflection rejects every write with a message.
#pragma once

#include <string>

#include "platform/engine/TypeInfo.h"

namespace haulroad {

template <class X>
struct ReadOnly {
    X value{};
};

template <class X>
struct FieldTraits<ReadOnly<X>> {
    static Value get(const ReadOnly<X>& r) { return FieldTraits<X>::get(r.value); }
    static std::string set(ReadOnly<X>&, const Value&) { return "is read-only"; }
    static std::string typeName() { return detail::fieldTypeName<X>() + ", read-only"; }
};

}  // namespace haulroad
