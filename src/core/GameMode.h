// The three ways to play, and the process-wide selector that says which one the next gameplay
// scene sets up. Level selection writes it; the gameplay controller, the level outcome and the
// scene dressing read it, each through toGameMode.
#pragma once

#include <cstdint>
#include <optional>

namespace haulroad {

/// The number of each mode is what the selector stores.
enum class GameMode : std::int32_t {
    Levels = 0,  // summer levels played in order; progress under "LevelNoSummer"
    Timed = 1,   // winter levels against a countdown; progress under "LevelNoWinter"
    Free = 2,    // free driving in the open area: no level, no goal, nothing opens
};

/// The selector: 0 when the process starts, never persisted. `LevelSelection::DecisionValue` is
/// this same int. It stays an int because a script or a stray write may store any number, and a
/// reader must see that as "no mode" instead of holding an enum value that names nothing.
inline std::int32_t gameModeSelector = 0;

/// The mode a stored selector value stands for; nothing for a number that is none of them.
constexpr std::optional<GameMode> toGameMode(std::int32_t stored) {
    switch (stored) {
        case static_cast<std::int32_t>(GameMode::Levels):
            return GameMode::Levels;
        case static_cast<std::int32_t>(GameMode::Timed):
            return GameMode::Timed;
        case static_cast<std::int32_t>(GameMode::Free):
            return GameMode::Free;
        default:
            return std::nullopt;
    }
}

/// The value the selector stores for `mode`.
constexpr std::int32_t toStored(GameMode mode) {
    return static_cast<std::int32_t>(mode);
}

/// The mode the next (or current) gameplay scene plays: toGameMode of the selector.
inline std::optional<GameMode> currentGameMode() {
    return toGameMode(gameModeSelector);
}

}  // namespace haulroad
