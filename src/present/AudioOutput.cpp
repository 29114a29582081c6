#include "present/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace haulroad::present {
namespace {

constexpr int kFirstChannels = 16;

// The sound libraries under SDL (ALSA's above all, PulseAudio's and JACK's too) write their own
// complaints straight to the process's standard error while a device is looked for: eight lines
// of ALSA's internals where there is no sound card. For that moment standard error goes nowhere;
// the window then says in one line of its own what failed (SDL's message keeps the reason).
class StderrSilenced {
  public:
    StderrSilenced() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~StderrSilenced() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

  private:
    int saved_ = -1;
};

int mixerVolume(float volume) {
    if (!(volume > 0)) return 0;  // also NaN
    return static_cast<int>(std::min(volume, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

AudioOutput::~AudioOutput() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_) {
        if (c) Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string AudioOutput::open() {
    if (open_) return {};
    const StderrSilenced quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no audio: ") + SDL_GetError();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    Mix_AllocateChannels(kFirstChannels);
    open_ = true;
    return {};
}

Mix_Chunk* AudioOutput::chunk(const std::filesystem::path& file) {
    auto [it, added] = chunks_.try_emplace(file, nullptr);
    if (added) it->second = Mix_LoadWAV(file.string().c_str());  // any format the mixer decodes
    return it->second;
}

int AudioOutput::freeChannel() {
    const int count = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < count; ++ch) {
        if (Mix_Playing(ch)) continue;
        const bool held = std::any_of(voices_.begin(), voices_.end(),
                                      [ch](const auto& v) { return v.second.channel == ch; });
        if (!held) return ch;
    }
    Mix_AllocateChannels(count * 2);
    return count;
}

void AudioOutput::startVoice(Voice voice, const std::filesystem::path& file, float volume, bool loop) {
    if (!open_) return;
    stopVoice(voice);
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    const int ch = freeChannel();
    Mix_Volume(ch, mixerVolume(volume));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) return;
    voices_[voice] = {ch, c};
}

void AudioOutput::stopVoice(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // A held channel is never lent (freeChannel), so whatever plays there is this voice's.
    Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void AudioOutput::setVoiceVolume(Voice voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) Mix_Volume(it->second.channel, mixerVolume(volume));
}

void AudioOutput::playOnce(const std::filesystem::path& file, float volume) {
    if (!open_) return;
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    const int ch = freeChannel();
    Mix_Volume(ch, mixerVolume(volume));
    Mix_PlayChannel(ch, c, 0);
}

}  // namespace haulroad::present
