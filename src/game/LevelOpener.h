// Opening a level directly, as the level selection does but whatever is unlocked: for designers
// (`play --level`, the scenario step `level`) and for the autopilot of `check --drive`.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/GameSession.h"

namespace haulroad::game {

struct LevelChoice {
    enum class Mode { Summer, Winter, Free };
    Mode mode = Mode::Summer;
    std::int32_t number = 0;  // from 1; 0 for free driving

    /// "summer:3", "winter:12" or "free"; nothing (and `why`) for anything else.
    static std::optional<LevelChoice> parse(std::string_view text, std::string& why);
    /// As the journal and the autopilot name it: "summer 3", "free".
    std::string name() const;
    bool operator==(const LevelChoice&) const = default;
};

/// Why `level` cannot be opened in content whose modes hold `levels` (by container, as
/// StartupNotes counts them): "there is no level summer 16 (LevelsMode holds 15)"; empty
/// when it can. Free driving always can.
std::string levelMissing(const LevelChoice& level, const std::map<std::string, std::size_t>& levels);

/// The part of openLevel that waits for nothing: once the game has left its first scene (the menu
/// is current), stores the level number, sets the mode and starts loading the gameplay scene in
/// the background, and returns true; returns false, doing nothing, while the first scene is still
/// current or the game has not booted (call it again after the next frame). The frames that follow
/// set the level up (its `game` entry `level started: ...`).
bool startLevel(GameSession& session, const LevelChoice& level);

/// Starts `level` in `session` as picking it in the level selection does: boots the game when it
/// has not started (and lets the first scenes hand over to the menu), stores the level number,
/// sets the mode and loads the gameplay scene in the background, then runs frames until the scene
/// has set the level up. Returns what went wrong, or nothing.
std::string openLevel(GameSession& session, const LevelChoice& level, float timeoutSeconds = 20);

}  // namespace haulroad::game
