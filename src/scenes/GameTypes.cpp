#include "scenes/GameTypes.h"

#include "core/CoreTypes.h"
#include "frontend/FrontendTypes.h"
#include "missions/MissionTypes.h"
#include "platform/engine/EngineTypes.h"

namespace haulroad {

void registerGameTypes() {
    registerEngineTypes();
    registerCoreTypes();
    registerMissionTypes();
    registerFrontendTypes();
}

}  // namespace haulroad
