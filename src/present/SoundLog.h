// The window's sound as a record: each call its sound outputs are asked (the game's voices and the
// world's own sounds) written as one line to a file with the game time, then passed on to the real
// output, if there is one. `haulroad play --sound-log FILE` installs it, so that tests can check
// what was played where nobody listens (docs/play.md gives the lines).
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/services/Effects.h"
#include "present/AudioBackend.h"

namespace haulroad::present {

class SoundLog final : public AudioBackend, public Effects {
  public:
    /// The game's scaled time in seconds, which each line starts with.
    using Clock = std::function<double()>;

    /// Writes to `file`, emptied first. See isOpen().
    SoundLog(const std::filesystem::path& file, Clock clock);
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    /// Whether the file could be written.
    bool isOpen() const { return out_.is_open() && out_.good(); }
    /// Where the calls go on to; either may be null (nothing is played then).
    void passTo(AudioBackend* game, Effects* world) {
        game_ = game;
        world_ = world;
    }

    // AudioBackend: the game's audio sources.
    void startVoice(Voice voice, const std::filesystem::path& file, float volume, bool loop) override;
    void stopVoice(Voice voice) override;
    void setVoiceVolume(Voice voice, float volume) override;
    void playOnce(const std::filesystem::path& file, float volume) override;

    // Effects: the world's sounds (WorldSounds).
    void soundStarted(const SoundStart& s) override;
    void soundStopped(SoundSourceId source) override;
    void soundPitchChanged(SoundSourceId source, float pitch) override;
    void oneShotPlayed(const OneShotSound& s) override;

  private:
    void line(const std::string& text);

    std::ofstream out_;
    Clock clock_;
    AudioBackend* game_ = nullptr;
    Effects* world_ = nullptr;
};

}  // namespace haulroad::present
