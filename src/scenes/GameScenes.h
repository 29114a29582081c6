// Registers the game's scenes with the engine, each built from the checked content.
#pragma once

#include "scenes/Content.h"

namespace haulroad {

class Engine;

/// Registers a builder for every scene of `content` ("Boot", "MainMenu", "GamePlay"). The builders
/// keep their own copy of the definitions, so `content` may go away afterwards. Load
/// `content.firstScene` to start the game.
void registerGameScenes(Engine& engine, const Content& content);

}  // namespace haulroad
