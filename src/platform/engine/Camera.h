// A camera's lens. The main camera is the one the logic turns and zooms.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class Engine;

class Camera : public Component {
  public:
    static constexpr const char* kTypeName = "Camera";
    static constexpr const char* kMainCameraTag = "MainCamera";
    static void describe(TypeBuilder<Camera>& t);

    /// Vertical field of view in degrees, usually 40 to 90.
    float fieldOfView = 60;

    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* findMain(const Engine& engine);
};

}  // namespace haulroad
