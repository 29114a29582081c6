// Registers the camera behaviour classes with the reflection registry.
#pragma once

namespace haulroad {

void registerCameraTypes();

}  // namespace haulroad
