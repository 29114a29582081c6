// Audio probing. WAV files of plain samples (integer PCM or float) are read here from their
// headers: their rate, channels and length are all the game asks of them. Anything else (OGG, MP3,
// AIFF, compressed WAV) is opened by SDL2_mixer as music, a stream that decodes as it plays, and
// asked for its length; it is never decoded whole (a 10 MB mu-law WAV would need half a gigabyte).
// The mixer is loaded only then, so a run that never meets such a file never loads the audio
// libraries; it is opened once per process, on the silent driver: a probe needs the mixer's
// format, not a sound card.
#include "platform/services/AudioDecoder.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#endif

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace haulroad {
namespace {

AudioDecoder::Result fail(const std::filesystem::path& path, const std::string& why) {
    return {std::nullopt, "cannot load audio file " + path.string() + ": " + why};
}

AudioDecoder::Result tooLong(const std::filesystem::path& path, double seconds) {
    return fail(path, "it plays " + std::to_string(static_cast<long long>(seconds / 60)) +
                          " minutes, longer than the 20 an audio file may play");
}

std::uint32_t le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

/// What a WAV file's headers say. `plain` is false for encodings this reader leaves to the mixer.
struct WavInfo {
    bool plain = false;
    int channels = 0, rate = 0, bits = 0;
    std::uint64_t dataBytes = 0;
};

/// Reads the chunks of a RIFF WAVE file up to its data; an empty text when they make sense.
std::string readWav(const std::filesystem::path& path, WavInfo& info) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(12);  // past "RIFF", the size and "WAVE"
    bool haveFormat = false;
    for (;;) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) {
            return haveFormat ? "the data chunk is missing" : "the fmt chunk is missing";
        }
        const std::uint64_t size = le(head + 4, 4);
        const std::uint64_t at = static_cast<std::uint64_t>(in.tellg());
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            const std::uint64_t want = size < sizeof fmt ? size : sizeof fmt;
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), static_cast<std::streamsize>(want))) {
                return "the fmt chunk is cut short";
            }
            std::uint32_t tag = le(fmt, 2);
            if (tag == 0xFFFE && size >= 26) tag = le(fmt + 24, 2);  // extensible: the sub-format's tag
            info.channels = static_cast<int>(le(fmt + 2, 2));
            info.rate = static_cast<int>(le(fmt + 4, 4) & 0x7FFFFFFF);
            info.bits = static_cast<int>(le(fmt + 14, 2));
            info.plain =
                (tag == 1 && (info.bits == 8 || info.bits == 16 || info.bits == 24 || info.bits == 32)) ||
                (tag == 3 && (info.bits == 32 || info.bits == 64));
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return "the data chunk comes before the fmt chunk";
            info.dataBytes =
                std::min(size, fileSize > at ? fileSize - at : 0);  // a cut file keeps what it has
            return {};
        }
        in.seekg(static_cast<std::streamoff>(at + size + (size & 1)));  // chunks are padded to even sizes
    }
}

bool isRiffWave(const std::filesystem::path& path) {
    char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
}

#ifdef __EMSCRIPTEN__
// The browser build has no system libraries to load: the page's own audio plays what the game's
// assets hold (plain WAV), and a compressed file is refused here with the reason.
AudioDecoder::Result decodeWithMixer(const std::filesystem::path& path, AudioClipData, bool wave) {
    return fail(path, wave ? "compressed WAV samples are not decoded in the browser build"
                           : "only WAV files are decoded in the browser build");
}
#else
/// SDL2 and SDL2_mixer, loaded at the first file that needs them and kept for the process.
class Mixer {
  public:
    static Mixer& instance() {
        static Mixer m;
        return m;
    }
    /// Empty when the mixer is open; else why it cannot be.
    const std::string& failure() const { return failure_; }

    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_RWFromFile) rwFromFile = nullptr;
    decltype(&Mix_LoadMUS_RW) loadMusic = nullptr;
    decltype(&Mix_MusicDuration) musicDuration = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;

  private:
    Mixer() {
        void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        void* mix = sdl ? dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
        if (!sdl || !mix) {
            const char* why = dlerror();
            failure_ = std::string("cannot load the audio libraries (") + (why ? why : "not found") + ")";
            return;
        }
        auto setHint = find<decltype(&SDL_SetHint)>(sdl, "SDL_SetHint");
        auto initSubSystem = find<decltype(&SDL_InitSubSystem)>(sdl, "SDL_InitSubSystem");
        auto init = find<decltype(&Mix_Init)>(mix, "Mix_Init");
        auto openAudio = find<decltype(&Mix_OpenAudio)>(mix, "Mix_OpenAudio");
        getError = find<decltype(&SDL_GetError)>(sdl, "SDL_GetError");
        rwFromFile = find<decltype(&SDL_RWFromFile)>(sdl, "SDL_RWFromFile");
        loadMusic = find<decltype(&Mix_LoadMUS_RW)>(mix, "Mix_LoadMUS_RW");
        musicDuration = find<decltype(&Mix_MusicDuration)>(mix, "Mix_MusicDuration");
        freeMusic = find<decltype(&Mix_FreeMusic)>(mix, "Mix_FreeMusic");
        querySpec = find<decltype(&Mix_QuerySpec)>(mix, "Mix_QuerySpec");
        if (!setHint || !initSubSystem || !init || !openAudio || !getError || !rwFromFile || !loadMusic ||
            !musicDuration || !freeMusic || !querySpec) {
            failure_ = "the audio libraries lack a function this program uses";
            return;
        }
        if (querySpec(nullptr, nullptr, nullptr) != 0) return;  // someone else opened it
        // Unless told otherwise, use the silent driver, so a headless run never probes (and
        // complains about) the machine's audio devices.
        setHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (initSubSystem(SDL_INIT_AUDIO) != 0) {
            failure_ = std::string("cannot start SDL audio: ") + getError();
            return;
        }
        init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
            failure_ = std::string("cannot open the audio mixer: ") + getError();
    }
    template <class F>
    static F find(void* lib, const char* name) {
        return reinterpret_cast<F>(dlsym(lib, name));
    }
    std::string failure_;
};

AudioDecoder::Result decodeWithMixer(const std::filesystem::path& path, AudioClipData clip, bool wave) {
    Mixer& m = Mixer::instance();
    if (!m.failure().empty()) return fail(path, m.failure());
    Mix_Music* music = m.loadMusic(m.rwFromFile(path.c_str(), "rb"), 1);
    if (!music) {
        return fail(path, wave ? std::string("not a decodable WAV file (") + m.getError() + ")"
                               : std::string("not a decodable audio file (WAV, OGG or MP3 expected; ") +
                                     m.getError() + ")");
    }
    const double seconds = m.musicDuration(music);
    m.freeMusic(music);
    if (!(seconds >= 0)) return fail(path, "its length cannot be told without decoding it whole");
    if (seconds > AudioDecoder::kMaxSeconds) return tooLong(path, seconds);
    int freq = 0;
    int channels = 0;
    Uint16 format = 0;
    m.querySpec(&freq, &format, &channels);
    clip.channels = channels;
    clip.rate = freq;
    clip.lengthSeconds = seconds;
    return {clip, ""};
}
#endif

}  // namespace

AudioDecoder::Result AudioDecoder::decode(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail(path, "no such file");
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMaxFileBytes)
        return fail(path, "it is larger than the 64 MB an audio file may have (" +
                              std::to_string(size / (1024 * 1024)) + " MB)");

    AudioClipData clip;
    clip.name = path.stem().string();
    clip.path = path;

    if (!isRiffWave(path)) return decodeWithMixer(path, clip, false);
    WavInfo wav;
    if (std::string why = readWav(path, wav); !why.empty())
        return fail(path, "not a decodable WAV file (" + why + ")");
    // Checked before the mixer sees the file: its WAV reader sizes buffers from these fields, and
    // a header claiming 64 channels at half a gigahertz makes it ask for a negative amount.
    if (wav.channels < 1 || wav.channels > kMaxChannels || wav.rate < 1 || wav.rate > kMaxRate)
        return fail(path, "not a decodable WAV file (it claims " + std::to_string(wav.channels) +
                              " channels at " + std::to_string(wav.rate) + " Hz)");
    if (!wav.plain) return decodeWithMixer(path, clip, true);  // compressed samples
    const std::uint64_t frameBytes =
        static_cast<std::uint64_t>(wav.channels) * static_cast<std::uint64_t>((wav.bits + 7) / 8);
    if (frameBytes == 0 || wav.rate <= 0) return fail(path, "WAV file without samples");
    clip.channels = wav.channels;
    clip.rate = wav.rate;
    clip.lengthSeconds = static_cast<double>(wav.dataBytes / frameBytes) / wav.rate;
    if (clip.lengthSeconds > kMaxSeconds) return tooLong(path, clip.lengthSeconds);
    return {clip, ""};
}

}  // namespace haulroad
