#include "scenes/GameTypes.h"

#include "ads/AdsTypes.h"
#include "cameras/CameraTypes.h"
#include "core/CoreTypes.h"
#include "dressing/DressingTypes.h"
#include "frontend/FrontendTypes.h"
#include "missions/MissionTypes.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeInfo.h"
#include "scenes/TruckDriving.h"

namespace haulroad {

void registerGameTypes() {
    registerEngineTypes();
    registerCoreTypes();
    registerMissionTypes();
    registerFrontendTypes();
    registerCameraTypes();
    registerDressingTypes();
    registerAdsTypes();
    // Behaviours of the content itself rather than of the game's logic.
    TypeRegistry::global().add<TruckDriving>();
}

}  // namespace haulroad
