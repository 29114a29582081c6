#include "scenes/GameTypes.h"

#include "ads/AdsTypes.h"
#include "cameras/CameraTypes.h"
#include "core/CoreTypes.h"
#include "dressing/DressingTypes.h"
#include "frontend/FrontendTypes.h"
#include "missions/MissionTypes.h"
#include "platform/engine/EngineTypes.h"

namespace haulroad {

void registerGameTypes() {
    registerEngineTypes();
    registerCoreTypes();
    registerMissionTypes();
    registerFrontendTypes();
    registerCameraTypes();
    registerDressingTypes();
    registerAdsTypes();
}

}  // namespace haulroad
