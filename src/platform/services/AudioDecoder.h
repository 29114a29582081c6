// Decodes an audio file with SDL2_mixer to learn whether it is playable and what it holds. WAV keeps
// its own rate and channel count; other formats (OGG, MP3) report the mixer's output format, which
// is what they are decoded into.
#pragma once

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

    /// Decodes the whole file once. Never throws; an unreadable or non-audio file gives an error
    /// naming the path and why.
    static Result decode(const std::filesystem::path& path);
};

}  // namespace haulroad
