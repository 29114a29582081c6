// The type reference behind `haulroad types` and docs/types.md: every registered class with its
// fields (type, default, the numbers each accepts), its operations (the argument each takes) and
// its class-wide statics, as Markdown that reads as well in a terminal as in the docs.
#pragma once

#include <ostream>
#include <string>

namespace haulroad {
class TypeInfo;
}

namespace haulroad::app {

/// One class: a "## Name" heading and a table each for its fields, operations and statics.
std::string typeSection(const TypeInfo& type);
/// Every registered class in name order, under the heading of docs/types.md.
std::string typeReference();

/// `haulroad types [NAME]`: the whole reference, or the one class NAME (exit 0); an unknown NAME
/// is refused with the nearest class there is (exit 2).
int runTypes(const std::string& name, std::ostream& out, std::ostream& err);

}  // namespace haulroad::app
