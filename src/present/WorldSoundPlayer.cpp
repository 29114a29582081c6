/*
 * Plays one looping drone and any number of one-shots through SDL_mixer. The constructor checks
 * that audio is open and reserves a channel for the loop, and the handlers return early when that
 * failed. Starting a loop with a new file resamples it into a row of pitches, and playLoop then
 * switches between those ready chunks as the pitch moves. Loaded files stay in chunks_ and
 * resampled ones in pitched_; this class owns both and frees them in its destructor.
 */
#include "present/WorldSoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace haulroad::present {
namespace {

// A copy of `source` played `pitch` times as fast: its frames resampled with linear interpolation,
// in the device's 16-bit format. Null when the format is another.
Mix_Chunk* resampled(const Mix_Chunk& source, float pitch) {
    // The samples are read in the device's format because Mix_LoadWAV converts a clip to it on
    // loading. Output length is the frame count divided by the pitch: 1000 frames become 500 at
    // pitch 2 and 2000 at pitch 0.5.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS || channels < 1) return nullptr;
    const auto* in = reinterpret_cast<const std::int16_t*>(source.abuf);
    const std::size_t frames = source.alen / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    if (frames < 2 || outFrames < 2) return nullptr;
    const std::size_t bytes = outFrames * static_cast<std::size_t>(channels) * sizeof(std::int16_t);
    auto* out = static_cast<std::int16_t*>(SDL_malloc(bytes));
    if (!out) return nullptr;
    for (std::size_t f = 0; f < outFrames; ++f) {
        // At pitch 0.5, output frame 3 falls at source position 1.5, so it is the mean of source
        // frames 1 and 2.
        const double at = static_cast<double>(f) * pitch;
        const auto i = std::min(static_cast<std::size_t>(at), frames - 1);
        const std::size_t j = (i + 1) % frames;  // the loop wraps round to its start
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const double b = in[j * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(std::lround(a + (b - a) * t));
        }
    }
    // Mix_QuickLoad_RAW wraps the buffer without copying it, so on failure the buffer is still
    // ours to free.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    if (!chunk) {
        SDL_free(out);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples with it
    return chunk;
}

}  // namespace

WorldSoundPlayer::WorldSoundPlayer() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    open_ = Mix_QuerySpec(&rate, &format, &channels) != 0;
    // Channel 0 is kept for the drone: one-shots of the game and the world take the others.
    if (open_) open_ = Mix_ReserveChannels(1) == 1;
}

// The channel is halted first, so the loop no longer reads samples that are about to be freed.
WorldSoundPlayer::~WorldSoundPlayer() {
    if (!open_) return;
    Mix_HaltChannel(loopChannel_);
    for (Mix_Chunk* c : pitched_)
        if (c) Mix_FreeChunk(c);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_ReserveChannels(0);
}

// Pitch 0.7 gives slot 2 and 1.7 gives slot 12; anything above 2.0 stays at slot 15. A pitch that
// is not finite takes slot 5, the recorded speed.
int WorldSoundPlayer::pitchIndex(float pitch) {
    if (!std::isfinite(pitch)) return static_cast<int>(std::lround((1 - kLowestPitch) / kPitchStep));
    return std::clamp(static_cast<int>(std::lround((pitch - kLowestPitch) / kPitchStep)), 0, kPitches - 1);
}

Mix_Chunk* WorldSoundPlayer::chunk(const std::filesystem::path& file) {
    auto found = chunks_.find(file);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());  // a missing file is tried once, then silent
    chunks_[file] = c;
    return c;
}

// Asking for the slot already playing does nothing, so the loop is not restarted from its first
// sample. An empty slot leaves the current sound and loopIndex_ as they are.
void WorldSoundPlayer::playLoop(int index) {
    if (index == loopIndex_) return;
    Mix_Chunk* c = pitched_[static_cast<std::size_t>(index)];
    if (!c) return;
    Mix_Volume(loopChannel_, static_cast<int>(std::lround(loopVolume_ * MIX_MAX_VOLUME)));
    Mix_PlayChannel(loopChannel_, c, -1);
    loopIndex_ = index;
}

void WorldSoundPlayer::soundStarted(const SoundStart& s) {
    if (!open_ || !s.loop) return;  // the world's only lasting sound is the drone
    Mix_Chunk* base = chunk(s.file);
    if (!base) return;
    if (s.file != loopFile_) {
        for (Mix_Chunk* c : pitched_)
            if (c) Mix_FreeChunk(c);
        pitched_.assign(kPitches, nullptr);
        for (int i = 0; i < kPitches; ++i)
            pitched_[static_cast<std::size_t>(i)] =
                resampled(*base, kLowestPitch + kPitchStep * static_cast<float>(i));
        loopFile_ = s.file;
    }
    loopSource_ = s.source;
    loopVolume_ = std::clamp(s.volume, 0.0f, 1.0f);
    // Forgetting the slot makes playLoop start the sound even when the new pitch falls on the same
    // one.
    loopIndex_ = -1;
    playLoop(pitchIndex(s.pitch));
}

// Only the source that owns the loop can stop it. The resampled chunks are kept, so starting the
// same file again needs no resampling.
void WorldSoundPlayer::soundStopped(SoundSourceId source) {
    if (!open_ || source != loopSource_) return;
    Mix_HaltChannel(loopChannel_);
    loopSource_ = 0;
    loopIndex_ = -1;
}

void WorldSoundPlayer::soundPitchChanged(SoundSourceId source, float pitch) {
    if (!open_ || source != loopSource_ || pitched_.empty()) return;
    playLoop(pitchIndex(pitch));
}

void WorldSoundPlayer::oneShotPlayed(const OneShotSound& s) {
    if (!open_) return;
    Mix_Chunk* c = chunk(s.file);
    if (!c) return;
    // Channel -1 asks for any free unreserved channel; when none is free the one-shot is dropped.
    // The volume can only be set afterwards, once the channel is known.
    const int channel = Mix_PlayChannel(-1, c, 0);
    if (channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace haulroad::present
