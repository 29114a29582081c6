// Plays the world's sounds (WorldSounds) on SDL_mixer beside the game's own audio output: one-shots
// on free channels and the engine drone looping on a channel kept for it. SDL_mixer plays a clip at
// its recorded speed only, so the drone is resampled once into pitches a tenth apart and the nearest
// plays (the loop is short and seamless, so a change of pitch is heard as the engine's note
// changing). Needs the audio device open (AudioOutput::open); without one it does nothing.
#pragma once

#include <filesystem>
#include <map>
#include <vector>

#include "platform/services/Effects.h"

struct Mix_Chunk;

namespace haulroad::present {

class WorldSoundPlayer final : public Effects {
  public:
    /// The drone's pitches: from kLowestPitch up in steps of kPitchStep, kPitches of them.
    static constexpr float kLowestPitch = 0.5f, kPitchStep = 0.1f;
    static constexpr int kPitches = 16;

    WorldSoundPlayer();
    ~WorldSoundPlayer() override;
    WorldSoundPlayer(const WorldSoundPlayer&) = delete;
    WorldSoundPlayer& operator=(const WorldSoundPlayer&) = delete;

    void soundStarted(const SoundStart& s) override;
    void soundStopped(SoundSourceId source) override;
    void soundPitchChanged(SoundSourceId source, float pitch) override;
    void oneShotPlayed(const OneShotSound& s) override;

    /// Which of the drone's pitches plays for a pitch asked for.
    static int pitchIndex(float pitch);

  private:
    Mix_Chunk* chunk(const std::filesystem::path& file);
    void playLoop(int index);

    bool open_ = false;
    int loopChannel_ = 0;
    SoundSourceId loopSource_ = 0;
    int loopIndex_ = -1;
    float loopVolume_ = 1;
    std::map<std::filesystem::path, Mix_Chunk*> chunks_;
    std::filesystem::path loopFile_;
    std::vector<Mix_Chunk*> pitched_;  // the drone at each pitch, made when it first starts
};

}  // namespace haulroad::present
