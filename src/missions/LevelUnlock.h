// The unlock rule of a won level, shared by the finish and the cargo end point, which differ only
// in the level after which nothing more opens.
#pragma once

#include <cstdint>
#include <optional>

#include "core/GameMode.h"
#include "core/PrefsKeys.h"

namespace haulroad {

class Behaviour;

namespace levelunlock {

/// Opens the level after the stored `level` when it is the highest open one (`unlock`), unless it
/// is `cap`. A replay of an earlier level changes nothing.
void afterLevel(const Behaviour& who, const PrefsKeys::Int& level, const PrefsKeys::Int& unlock,
                std::int32_t cap);

/// afterLevel for a won summer level (the levels mode) and a won winter level (the timed mode).
void afterSummerLevel(const Behaviour& who, std::int32_t cap);
void afterWinterLevel(const Behaviour& who, std::int32_t cap);

/// Runs `summer` in the levels mode and `winter` in the timed mode; the free mode opens nothing.
template <class Summer, class Winter>
void byMode(std::optional<GameMode> mode, Summer&& summer, Winter&& winter) {
    if (mode == GameMode::Timed) {
        winter();
    } else if (mode == GameMode::Levels) {
        summer();
    }
}

}  // namespace levelunlock
}  // namespace haulroad
