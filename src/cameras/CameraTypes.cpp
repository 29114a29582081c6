// Registers the camera behaviour classes with the reflection registry.
#include "cameras/CameraTypes.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad {

void registerCameraTypes() {
    [[maybe_unused]] auto& registry = TypeRegistry::global();
}

}  // namespace haulroad
