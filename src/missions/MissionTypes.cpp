// Registers the mission and level-outcome behaviour classes with the reflection registry.
#include "missions/MissionTypes.h"

#include "platform/engine/TypeInfo.h"

namespace haulroad {

void registerMissionTypes() {
}

}  // namespace haulroad
