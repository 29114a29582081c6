// Registers the core behaviour classes with the reflection registry.
#pragma once

namespace haulroad {

/// Adds every core behaviour type to TypeRegistry::global(); safe to call more than once.
void registerCoreTypes();

}  // namespace haulroad
