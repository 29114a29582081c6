// The game of a window run before any window opens: the deployment settings, the player's store
// (or --prefs), the device's storage folder (or --storage) and the game's scenes. WindowSession
// opens its window over one of these; tests open one without a window.
#pragma once

#include <iosfwd>
#include <memory>

#include "game/GameSession.h"
#include "game/GameStartup.h"
#include "present/PlayProgram.h"

namespace haulroad::present {

struct PlayGame {
    std::unique_ptr<game::GameSession> session;
    game::TextureFiles textures;  // the image files of the catalogue's textures, for the window
    game::StartupNotes notes;     // what the start-up noticed (the level rules the content breaks)

    /// Opens it all; on a problem says what on `err` and returns a game without a session, with
    /// `exit` the program's exit status (PlayProgram::Exit).
    static PlayGame open(const PlayOptions& options, std::ostream& err, int& exit);
};

}  // namespace haulroad::present
