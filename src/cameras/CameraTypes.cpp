// Registers the camera behaviour classes with the reflection registry.
#include "cameras/CameraTypes.h"

#include "cameras/CameraMove.h"
#include "cameras/DragCamera.h"
#include "cameras/RotateCamers.h"
#include "cameras/StoreCamera.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void registerCameraTypes() {
    auto& registry = TypeRegistry::global();
    registry.add<CameraMove>();
    registry.add<DragCamera>();
    registry.add<StoreCamera>();
    registry.add<RotateCamers>();
}

}  // namespace haulroad
