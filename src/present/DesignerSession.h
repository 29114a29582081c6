// What `haulroad play` adds to a played game for level designers: the level of `--level` started
// once the game has handed over to its menu, and the content read again from its files at a key
// (F5), starting that level again (or the scene on screen) with what the files now say. Content
// that cannot be taken is shown on a card over the window and on standard error, and the game runs
// on with what it had.
#pragma once

#include <iosfwd>
#include <optional>

#include "game/LevelOpener.h"

namespace haulroad::present {

class WindowSession;

class DesignerSession {
  public:
    DesignerSession(WindowSession& window, std::optional<game::LevelChoice> level, std::ostream& err)
        : window_(window), level_(std::move(level)), err_(err), levelPending_(level_.has_value()) {}

    /// Runs before each frame: starts the level when it is due, reads the content when asked.
    void beforeFrame();
    /// Reads the content again before the next frame.
    void askReload() { reloadAsked_ = true; }

  private:
    void reload();

    WindowSession& window_;
    std::optional<game::LevelChoice> level_;
    std::ostream& err_;
    bool levelPending_ = false;
    bool reloadAsked_ = false;
};

}  // namespace haulroad::present
