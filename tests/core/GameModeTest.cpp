// The mode selector: which stored numbers name a mode, and that level selection's static is the
// selector the gameplay logic reads.
#include "core/GameMode.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "frontend/LevelSelection.h"

namespace haulroad {
namespace {

TEST(GameModeTest, OnlyTheThreeModeNumbersNameAMode) {
    struct Case {
        std::int32_t stored;
        std::optional<GameMode> mode;
    };
    // Covers the three valid numbers, the neighbours on both sides of 0 to 2 and the ends of the
    // type, so a plain cast to the enum would fail.
    const Case cases[] = {
        {0, GameMode::Levels},
        {1, GameMode::Timed},
        {2, GameMode::Free},
        {-1, std::nullopt},
        {3, std::nullopt},
        {std::numeric_limits<std::int32_t>::min(), std::nullopt},
        {std::numeric_limits<std::int32_t>::max(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toGameMode(c.stored), c.mode) << "stored " << c.stored;
        // Only a case with a mode can be converted back, since reading an empty optional is
        // undefined.
        if (c.mode) {
            EXPECT_EQ(toStored(*c.mode), c.stored) << "stored " << c.stored;
        }
    }
}

TEST(GameModeTest, LevelSelectionWritesTheSelectorTheGameplayReads) {
    // The selector is static and outlives this test, so its value is kept and put back for the
    // tests that follow.
    const std::int32_t before = gameModeSelector;
    LevelSelection::DecisionValue = toStored(GameMode::Free);
    EXPECT_EQ(currentGameMode(), GameMode::Free);
    LevelSelection::DecisionValue = 7;
    EXPECT_EQ(currentGameMode(), std::nullopt) << "a stray number is no mode, not the last good one";
    // Writing through this name and reading through DecisionValue checks the sharing in the other
    // direction too.
    gameModeSelector = before;
    EXPECT_EQ(LevelSelection::DecisionValue, before);
}

}  // namespace
}  // namespace haulroad
