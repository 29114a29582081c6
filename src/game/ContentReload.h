// Reading the content again while the game runs, for designers: they edit a level file, press a
// key in the window (F5) and play the level as the file now says, or read why it cannot be.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/GameStartup.h"
#include "game/LevelOpener.h"

namespace haulroad::game {

struct ReloadOutcome {
    /// Why the content was not taken (the content root first); empty when it was.
    std::vector<std::string> problems;
    /// The level rules the new content breaks, as `check` prints them, and a level to start that
    /// it no longer holds (it was taken all the same).
    std::vector<std::string> warnings;
    /// The files of the new content's textures, for a front end that draws them.
    TextureFiles textures;
    /// What was started again: "summer 3", or the scene's name.
    std::string restarted;
};

/// Reads the content files again. With problems nothing changes: the game runs on with the
/// content it has. Otherwise the new content's scenes replace the old ones and the game starts
/// again with them: `level` when given (as the level selection starts it, whatever is unlocked),
/// else the scene that is current, loaded afresh (in a level, the same level). The frames that
/// follow build it; nothing waits here.
ReloadOutcome reloadContent(GameSession& session, const std::optional<LevelChoice>& level);

}  // namespace haulroad::game
