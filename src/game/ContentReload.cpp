#include "game/ContentReload.h"

namespace haulroad::game {

ReloadOutcome reloadContent(GameSession& session, const std::optional<LevelChoice>& level) {
    Engine& engine = session.engine();
    ReloadOutcome out;
    StartupNotes notes;
    out.problems = reloadGameContent(engine, &out.textures, &notes);
    if (!out.problems.empty()) return out;
    out.warnings = std::move(notes.warnings);
    if (level) {
        if (std::string why = levelMissing(*level, notes.levels); !why.empty()) {
            // The level is gone from the new content; the scene on screen starts again instead.
            out.warnings.push_back(why);
        } else if (startLevel(session, *level)) {
            out.restarted = level->name();
            return out;
        }
    }
    out.restarted = engine.activeSceneName();
    engine.loadScene(out.restarted);
    return out;
}

}  // namespace haulroad::game
