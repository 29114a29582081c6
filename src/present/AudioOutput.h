// Sound on the desktop through SDL2_mixer on the default driver: each voice of AudioBackend is a
// mixer channel of its own, so the music's loop, its volume and its stop follow the source that
// plays it; sounds played once take any free channel. Without an audio device the game plays on
// silently, with one line saying so.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "present/AudioBackend.h"

struct Mix_Chunk;

namespace haulroad::present {

class AudioOutput final : public AudioBackend {
  public:
    AudioOutput() = default;
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Opens the default audio device. Returns what failed, or an empty string.
    std::string open();
    bool isOpen() const { return open_; }

    void startVoice(Voice voice, const std::filesystem::path& file, float volume, bool loop) override;
    void stopVoice(Voice voice) override;
    void setVoiceVolume(Voice voice, float volume) override;
    void playOnce(const std::filesystem::path& file, float volume) override;

  private:
    /// The decoded sound of `file`, loaded on first use; nullptr when it does not decode.
    Mix_Chunk* chunk(const std::filesystem::path& file);
    /// A channel that nothing plays on and no voice holds, made when all are taken.
    int freeChannel();

    struct Held {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };
    bool open_ = false;
    std::map<std::filesystem::path, Mix_Chunk*> chunks_;
    std::map<Voice, Held> voices_;
};

}  // namespace haulroad::present
