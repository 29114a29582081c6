// What the window asks of a sound device: one voice per audio source of the game (started with
// its file, volume and loop flag, stopped and turned up or down on its own) and sounds played
// once over them. AudioOutput plays through SDL2_mixer; a test records the calls instead.
#pragma once

#include <cstdint>
#include <filesystem>

namespace haulroad::present {

class AudioBackend {
  public:
    using Voice = std::uint64_t;  // the game's audio source id

    virtual ~AudioBackend() = default;

    /// Starts `file` on `voice` from its beginning, replacing what that voice played. `volume`
    /// is 0 silent to 1 full; a looping sound plays until stopped.
    virtual void startVoice(Voice voice, const std::filesystem::path& file, float volume, bool loop) = 0;
    /// Stops what `voice` plays; other voices and sounds played once go on.
    virtual void stopVoice(Voice voice) = 0;
    virtual void setVoiceVolume(Voice voice, float volume) = 0;
    /// Plays `file` once, beside every voice.
    virtual void playOnce(const std::filesystem::path& file, float volume) = 0;
};

}  // namespace haulroad::present
