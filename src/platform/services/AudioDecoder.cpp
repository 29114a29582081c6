// SDL-based audio decoding. The mixer is opened once per process, on the dummy driver when no real
// output can be opened: decoding needs the mixer's format, not a sound card.
#include "platform/services/AudioDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>

namespace haulroad {
namespace {

bool openMixer(std::string& why) {
    static bool open = false;
    static std::string failure;
    if (open) return true;
    if (!failure.empty()) {
        why = failure;
        return false;
    }
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) return open = true;  // someone else opened it
    // Decoding needs the mixer but no sound card: unless told otherwise, use the silent driver,
    // so a headless run never probes (and complains about) the machine's audio devices.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = why = std::string("cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        failure = why = std::string("cannot open the audio mixer: ") + Mix_GetError();
        return false;
    }
    return open = true;
}

bool isRiffWave(const std::filesystem::path& path) {
    char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

AudioDecoder::Result fail(const std::filesystem::path& path, const std::string& why) {
    return {std::nullopt, "cannot load audio file " + path.string() + ": " + why};
}

}  // namespace

AudioDecoder::Result AudioDecoder::decode(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail(path, "no such file");

    AudioClipData clip;
    clip.name = path.stem().string();
    clip.path = path;

    if (isRiffWave(path)) {
        SDL_AudioSpec spec{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len))
            return fail(path, std::string("not a decodable WAV file (") + SDL_GetError() + ")");
        SDL_FreeWAV(buf);
        const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (frameBytes <= 0 || spec.freq <= 0) return fail(path, "WAV file without samples");
        clip.channels = spec.channels;
        clip.rate = spec.freq;
        clip.lengthSeconds = static_cast<double>(len / static_cast<Uint32>(frameBytes)) / spec.freq;
        return {clip, ""};
    }

    std::string why;
    if (!openMixer(why)) return fail(path, why);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        return fail(path, std::string("not a decodable audio file (WAV, OGG or MP3 expected; ") +
                              Mix_GetError() + ")");
    int freq = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    clip.channels = channels;
    clip.rate = freq;
    clip.lengthSeconds = frameBytes > 0 && freq > 0
                             ? static_cast<double>(chunk->alen / static_cast<Uint32>(frameBytes)) / freq
                             : 0.0;
    Mix_FreeChunk(chunk);
    return {clip, ""};
}

}  // namespace haulroad
