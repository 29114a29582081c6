// What the presentation may know of the game, as plain values: the HUD, the world's look and sound
// and a browser front end read this and the effects (Effects.h), never object names or journal
// text. The game fills it once a frame, after the late update hooks and before the presentation
// (Engine::setStateReport); the engine clears what belongs to a level when a scene is swapped in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

namespace haulroad {

/// Where the player is to drive next.
enum class ObjectiveStep {
    None,        // no level running, or nothing left to reach
    ToPickUp,    // to the stand or object where cargo is loaded
    ToDelivery,  // to the stand or end point where it is unloaded
    ToFinish,    // to the finish (parking) area
};

/// The level's outcome: open while it is played, then the first of won and failed sticks.
enum class LevelOutcome { Open, Won, Failed };

/// Why a level failed.
enum class FailureCause {
    None,           // it has not failed
    Water,          // the truck drove into water
    FailureObject,  // a collision with a failure object (the road's edge barrier)
    Terrain,        // the truck touched the terrain off the road
    TimeUp,         // the countdown of the timed mode reached zero
};

/// What a stand is doing with the truck it holds.
enum class StandWork { None, Loading, Unloading };

struct CountdownView {
    bool shown = false;  // the level has a countdown (the timed mode)
    int minutes = 0;
    int seconds = 0;
    bool running = false;  // counting down now (not paused, not stopped)
};

/// The truck the garage has on show.
struct GarageView {
    bool shown = false;      // the scene has a garage with a truck on show
    int truck = 0;           // its place in the garage's list, from 0
    std::string name;        // its name as the content gives it; may be empty
    std::int64_t price = 0;  // what it costs in coins, whole (not a count-up caught mid-way)
    bool owned = false;      // the player's (a price of 0 or less)
};

struct GameStateView {
    // The level.
    ObjectiveStep objective = ObjectiveStep::None;
    bool hasNextPoint = false;
    Vec3 nextPoint;  // world position of the objective's point, when hasNextPoint
    CountdownView countdown;
    StandWork standWork = StandWork::None;
    float standProgress = 0;    // 0 when the stand took the truck .. 1 when it lets it go
    double standStartedAt = 0;  // scaled game time (Engine::time) when the work began
    float standSeconds = 0;     // how long the work takes, in seconds of scaled game time
    LevelOutcome outcome = LevelOutcome::Open;
    FailureCause failure = FailureCause::None;

    // The truck.
    bool hasTruck = false;
    Vec3 truckPosition;
    float truckSpeed = 0;  // units per second in the ground plane
    /// The truck answers the controls: released at the start of the level and not held (by the
    /// pause, a stand or a cargo load), so its body is not frozen.
    bool truckFree = false;
    bool truckInWater = false;
    /// The frame (Engine::frameCount) on which the truck entered water; -1 while it has not.
    std::int64_t waterEnteredFrame = -1;

    // The game.
    std::int64_t coins = 0;  // the balance shown in the menu and garage
    bool paused = false;     // the level's pause panel is up
    bool soundOn = true;     // the player's sound switch
    GarageView garage;

    /// Clears what belongs to the level that was showing; coins and the sound switch stay.
    void clearLevel() {
        const std::int64_t keptCoins = coins;
        const bool keptSound = soundOn;
        *this = GameStateView{};
        coins = keptCoins;
        soundOn = keptSound;
    }
};

}  // namespace haulroad
