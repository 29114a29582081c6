#include "scenes/GameTypes.h"

#include "platform/engine/EngineTypes.h"
#if __has_include("core/CoreTypes.h")
#include "core/CoreTypes.h"
#define HAULROAD_HAS_CORE_TYPES 1
#endif
#if __has_include("missions/MissionTypes.h")
#include "missions/MissionTypes.h"
#define HAULROAD_HAS_MISSION_TYPES 1
#endif
#if __has_include("frontend/FrontendTypes.h")
#include "frontend/FrontendTypes.h"
#define HAULROAD_HAS_FRONTEND_TYPES 1
#endif

namespace haulroad {

void registerGameTypes() {
    registerEngineTypes();
#ifdef HAULROAD_HAS_CORE_TYPES
    registerCoreTypes();
#endif
#ifdef HAULROAD_HAS_MISSION_TYPES
    registerMissionTypes();
#endif
#ifdef HAULROAD_HAS_FRONTEND_TYPES
    registerFrontendTypes();
#endif
}

}  // namespace haulroad
