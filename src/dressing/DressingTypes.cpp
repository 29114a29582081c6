// Registers the scene-dressing behaviour classes with the reflection registry.
#include "dressing/DressingTypes.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad {

void registerDressingTypes() {
    [[maybe_unused]] auto& registry = TypeRegistry::global();
}

}  // namespace haulroad
