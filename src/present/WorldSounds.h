// The world's own sounds in the window: the engine's drone pitched by the truck's speed, a brake's
// squeal, a crash, a splash, cargo loaded and unloaded, and the countdown's warning in its last ten
// seconds. They are the presentation's: read from the game state view each frame and played
// straight through the window's sound performer, never through the journal, so `haulroad sim`
// journals none of them and every `sound` check keeps its meaning. Silent while the game is paused
// or its sound switch is off. The clips and their levels are content (content/world.toml).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/GameStateView.h"
#include "platform/services/Effects.h"

namespace haulroad::present {

struct WorldSoundClip {
    std::string name;            // as the performer's logs name it
    std::filesystem::path file;  // empty: the sound is left out
    float volume = 1;
};

struct WorldSoundBank {
    WorldSoundClip engine, brake, crash, splash, load, unload, warning;
    /// The engine's pitch standing still and at `topSpeed` (m/s) and beyond.
    float idlePitch = 0.7f, topPitch = 1.7f, topSpeed = 15;
    /// Slowing down faster than `brakeDeceleration` (m/s²) squeals; faster than
    /// `crashDeceleration` is a crash (into a wall), as is a level failed by a collision.
    float brakeDeceleration = 6, crashDeceleration = 30;

    /// The [sounds] table of the world look file; paths relative to `root`. What is wrong is said
    /// in `problems` and that sound left out (or the default kept).
    static WorldSoundBank read(const std::filesystem::path& file, const std::filesystem::path& root,
                               std::vector<std::string>& problems);
};

class WorldSounds {
  public:
    /// Ids of the world's two sources, far above those of the game's audio sources (counted up from 1).
    static constexpr SoundSourceId kEngineSource = SoundSourceId{1} << 62, kEffectSource = kEngineSource + 1;
    /// Below this speed (m/s) the truck stands: no brake or crash from the noise of a stop.
    static constexpr float kMovingSpeed = 3;
    /// The brake's squeal plays at most this often (seconds).
    static constexpr double kBrakeGap = 1.2;

    WorldSounds(Effects& out, WorldSoundBank bank) : out_(out), bank_(std::move(bank)) {}
    ~WorldSounds();
    WorldSounds(const WorldSounds&) = delete;
    WorldSounds& operator=(const WorldSounds&) = delete;

    /// Acts on this frame's state; `gameSeconds` is the scaled game time (Engine::time), which
    /// stands still while the game does.
    void update(const GameStateView& view, double gameSeconds);

    /// The pitch the engine drone plays at for a speed (m/s).
    float enginePitch(float speed) const;

  private:
    void oneShot(const WorldSoundClip& clip);
    void engine(bool on, float speed);

    Effects& out_;
    WorldSoundBank bank_;
    bool engineOn_ = false;
    float pitch_ = 0;
    bool seen_ = false;  // a first frame was read: transitions count from the second
    float lastSpeed_ = 0;
    double lastTime_ = 0, lastBrake_ = -1e9;
    std::int64_t waterFrame_ = -1;
    StandWork work_ = StandWork::None;
    FailureCause failure_ = FailureCause::None;
    int lastWarning_ = -1;  // the countdown second last warned at
};

}  // namespace haulroad::present
