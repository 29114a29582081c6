// Registers the engine's own component types by name, for scenes, bindings and the state dump.
#pragma once

namespace haulroad {

/// Adds every engine component type to TypeRegistry::global(); safe to call more than once.
void registerEngineTypes();

}  // namespace haulroad
