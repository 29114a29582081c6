// Registers the scene-dressing behaviour classes with the reflection registry.
#pragma once

namespace haulroad {

void registerDressingTypes();

}  // namespace haulroad
