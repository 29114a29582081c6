// Registers the game's scenes with the engine, each built from the checked content.
#pragma once

#include <string>
#include <vector>

#include "scenes/Content.h"
#include "scenes/ContentPack.h"

namespace haulroad {

class Engine;

/// Registers a builder for every scene of `content` ("Boot", "MainMenu", "GamePlay") and makes
/// `content.firstScene` the engine's first scene, the one the game starts in. The builders keep
/// their own copy of the definitions, so `content` may go away afterwards.
void registerGameScenes(Engine& engine, const Content& content);
/// The same, taking the definitions over instead of copying them (a start-up has no other use
/// for them).
void registerGameScenes(Engine& engine, Content&& content);
/// The same for scenes left in a content pack: each is decoded when the game first loads it and
/// kept for later loads. One that does not decode is logged ("Scene NAME: content pack: ...") and
/// loads empty.
void registerGameScenes(Engine& engine, const std::string& firstScene,
                        std::vector<ContentPack::PackedScene> scenes);

}  // namespace haulroad
