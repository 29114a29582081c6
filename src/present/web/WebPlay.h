// The game in the page: the same session, presenter and renderer as the desktop window, driven by
// the browser's frame callback. Saves live in an SQLite file on a file system kept in IndexedDB.
#pragma once

#include <string>

namespace haulroad::present::web {

/// Mounts the saves, loads them from IndexedDB, then starts the game; returns at once (the page's
/// frame callback runs it from then on). `root` holds the build's data.
void startGame(const std::string& root);

}  // namespace haulroad::present::web
