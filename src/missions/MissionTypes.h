// Registers the mission and level-outcome behaviour classes with the reflection registry.
#pragma once

namespace haulroad {

void registerMissionTypes();

}  // namespace haulroad
