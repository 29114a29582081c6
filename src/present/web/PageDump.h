// The state dump (docs/dump.md) of a played page, for a look from the browser's console and for
// the browser tests, which read what the game did from it rather than from pixels. Nothing the
// page shows is drawn from it.
#pragma once

#include <string>

namespace haulroad::game {
class GameSession;
}

namespace haulroad::present::web {

/// The session's state as `haulroad sim --dump` prints it.
std::string stateDumpText(game::GameSession& session);

}  // namespace haulroad::present::web
