// Drives one opened level to its end with the game's own controls, as a careful player would: the
// drive button, then the throttle and steering axes along the level's road towards the next
// mission point, waiting while a stand holds the truck. For `haulroad check --drive` (is every
// level winnable, and how long is it) and for the driving line that `haulroad map` draws.
#pragma once

#include <string>
#include <vector>

#include "game/GameSession.h"
#include "platform/engine/Math.h"
#include "scenes/LevelGeometry.h"

namespace haulroad::app {

using game::GameSession;

struct DriveResult {
    bool won = false;
    float seconds = 0;       // game time from the drive button to the end
    float metres = 0;        // the truck's path while it could move
    Vec2 at;                 // where the truck ended, in the level's frame
    std::string why;         // how a run that was not won ended: "water", "terrain", "time up", "stuck", ...
    std::vector<Vec2> path;  // the truck's path in the level's frame, a point every half metre or so
};

class Autopilot {
  public:
    /// The longest drive of one level, in seconds of game time; no shipped level needs a third of it.
    static constexpr float kMaxSeconds = 600;
    /// A truck that gains no ground along the road for this long is stuck.
    static constexpr float kStuckSeconds = 20;

    /// `level` is the geometry of the level now open in `session`; `origin` and `yaw` place the
    /// level's frame in the world (the level root's world position and heading).
    Autopilot(GameSession& session, const LevelGeometry& level, Vec2 origin, float yaw)
        : session_(session), level_(level), origin_(origin), yaw_(yaw) {}

    DriveResult drive();

  private:
    Vec2 toLevel(Vec3 world) const;
    float toLevelHeading(float worldHeading) const;

    GameSession& session_;
    const LevelGeometry& level_;
    Vec2 origin_;
    float yaw_;
};

}  // namespace haulroad::app
