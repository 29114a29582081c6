// The rules a level must keep so that it can be played, won and lost: what the loader cannot see
// from one object alone. Used by `haulroad check` and by the shipped content's tests; the rules
// are listed for designers in docs/content.md ("What a level must hold").
#pragma once

#include <string>
#include <vector>

#include "scenes/Content.h"

namespace haulroad {

/// One mode's levels in the gameplay scene and the menu panel that holds their buttons.
struct LevelMode {
    const char* container;   // the gameplay object holding the levels, in order
    const char* panelField;  // the LevelSelection field naming the panel of buttons
    const char* operation;   // what each button calls, with the level number
};

/// The two modes with levels: summer ("LevelsMode") and winter ("TimeLapMode").
const std::vector<LevelMode>& levelModes();

/// The level objects of `mode` in `gameplay`, in level order (empty when the container is missing).
std::vector<int> levelsOf(const SceneDef& gameplay, const LevelMode& mode);

/// Checks every level found under each mode's container and the menu buttons for them, appending
/// one problem per broken rule with the file and line where it shows.
void checkLevelRules(const Content& content, std::vector<ContentError>& errors);

}  // namespace haulroad
