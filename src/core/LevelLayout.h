// What a level file states about itself beside its objects (its `[level]` table): the centre line
// and width of its road, and, for a timed level, its own time limit. The loader puts it on the
// level's root object; the gameplay controller reads the time limit, and the level checks, the
// autopilot and the map read the road.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class LevelLayout : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LevelLayout";
    static void describe(TypeBuilder<LevelLayout>& t);

    /// The road's centre line in driving order, as [x, z] points in the level's own frame (the
    /// level root's), from the start to beyond the finish.
    std::vector<Vec2> roadLine;
    /// The width of the drivable road, metres.
    float roadWidth = 6;
    /// The countdown of a timed level; -1 (either) when the level states none, and the gameplay
    /// controller's table holds.
    std::int32_t timeLimitMinutes = -1;
    std::int32_t timeLimitSeconds = -1;

    struct TimeLimit {
        std::int32_t minutes;
        std::int32_t seconds;
    };
    /// The stated limit when it is one a countdown can run: minutes 0 or more, seconds 0 to 59, not
    /// both 0. Nothing when the level states none (or states one that cannot run).
    std::optional<TimeLimit> timeLimit() const;
    /// Whether the level states a limit at all (either field set), usable or not.
    bool statesTimeLimit() const { return timeLimitMinutes != -1 || timeLimitSeconds != -1; }
};

}  // namespace haulroad
