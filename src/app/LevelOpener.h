// Opening a level directly lives in the game's start-up (game/LevelOpener.h), which the window
// shares; the command line names it as its own.
#pragma once

#include "game/LevelOpener.h"

namespace haulroad::app {

using game::LevelChoice;
using game::levelMissing;
using game::openLevel;
using game::startLevel;

}  // namespace haulroad::app
