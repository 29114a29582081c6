// Registers the front-end behaviour classes with the reflection registry.
#include "frontend/FrontendTypes.h"

#include "frontend/LevelSelection.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void registerFrontendTypes() {
    TypeRegistry::global().add<LevelSelection>();
}

}  // namespace haulroad
