/*
 * Builds a StateDump over the session's engine, journal and prefs, with a PathResolver for the
 * same engine, and returns its text.
 */
#include "present/web/PageDump.h"

#include "app/PathResolver.h"
#include "app/StateDump.h"
#include "game/GameSession.h"

namespace haulroad::present::web {

std::string stateDumpText(game::GameSession& session) {
    const app::PathResolver paths(session.engine());
    const app::StateDump dump(session.engine(), session.engine().journal(), &session.services().prefs, paths);
    return app::StateDump::text(dump.state());
}

}  // namespace haulroad::present::web
