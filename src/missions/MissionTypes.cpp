// Registers the mission and level-outcome behaviour classes with the reflection registry.
#include "missions/MissionTypes.h"

#include "missions/CargoHandles.h"
#include "missions/LevelCompleteScript.h"
#include "missions/LevelFailedScript.h"
#include "missions/MissionHandler.h"
#include "missions/OnEndStandTrigger.h"
#include "missions/OnStandtrigger.h"
#include "missions/TimeCounter.h"
#include "missions/WaterCollision.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

// Puts the mission and outcome behaviours into the one global type registry; a class added to this
// group needs its own line here. The classes carry a static describe that lists their fields and
// operations by name.
void registerMissionTypes() {
    auto& r = TypeRegistry::global();
    r.add<OnStandtrigger>();
    r.add<OnEndStandTrigger>();
    r.add<MissionHandler>();
    r.add<CargoHandles>();
    r.add<LevelCompleteScript>();
    r.add<LevelFailedScript>();
    r.add<WaterCollision>();
    r.add<TimeCounter>();
}

}  // namespace haulroad
