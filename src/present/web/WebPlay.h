// The game in the page: the same session, presenter and renderer as the desktop window, driven by
// the browser's frame callback. Saves live in an SQLite file on a file system kept in IndexedDB.
#pragma once

#include <optional>
#include <string>

#include "game/LevelOpener.h"

namespace haulroad::present::web {

/// What the page's address asks of a played game (docs/web.md).
struct PageOptions {
    /// ?level=summer:N | winter:N | free: start in that level, as `play --level` does.
    std::optional<game::LevelChoice> level;
    /// ?ratio=R: draw at R device pixels per CSS pixel (at most the device's), never adapting;
    /// 0 adapts to the frame time.
    double pixelRatio = 0;
};

/// Mounts the saves, loads them from IndexedDB, then starts the game; returns at once (the page's
/// frame callback runs it from then on). `root` holds the build's data.
void startGame(std::string root, PageOptions options);

}  // namespace haulroad::present::web
