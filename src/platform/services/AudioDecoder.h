// Probes an audio file to learn whether it is playable and what it holds. WAV of plain samples is
// read from its own headers and keeps its rate and channel count; other formats (OGG, MP3, AIFF,
// compressed WAV) are opened as a stream by SDL2_mixer, loaded at the first such file, and report
// the mixer's output format, which is what they are played in. No file is decoded whole: what a
// probe holds in memory is bounded by the file limit, not by what the file claims to hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace haulroad {

struct AudioClipData {
    std::string name;  // the file name without its extension
    std::filesystem::path path;
    double lengthSeconds = 0.0;
    int channels = 0;
    int rate = 0;  // frames per second
    bool streamed = true;
    bool positional = false;  // false: plays as 2D, without a position in the scene
};

class AudioDecoder {
  public:
    struct Result {
        std::optional<AudioClipData> clip;
        std::string error;  // set when clip is empty
    };

    /// The largest audio file taken (a phone's music folder holds far larger ones).
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024 * 1024;
    /// The longest audio taken, in seconds (20 minutes).
    static constexpr double kMaxSeconds = 20 * 60;
    /// A WAV file's header must claim 1 to kMaxChannels channels and 1 to kMaxRate frames a second.
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxRate = 384000;

    /// Probes the file. Never throws; an unreadable or non-audio file, one larger than
    /// kMaxFileBytes or playing longer than kMaxSeconds, or a WAV whose header claims channels or a
    /// rate past the limits gives an error naming the path and why.
    static Result decode(const std::filesystem::path& path);
};

}  // namespace haulroad
