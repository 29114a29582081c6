// Fuzz target: the WAV header reader. Every input is a RIFF WAVE file (its first 12 bytes are made
// so), written to a file and probed: a clip with a sane rate, channels and length, or a message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ScratchDir.h"
#include "platform/services/AudioDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)haulroad::fuzzing::scratchDir("wav");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 12) bytes.resize(12, '\0');
    std::memcpy(bytes.data(), "RIFF", 4);
    std::memcpy(bytes.data() + 8, "WAVE", 4);
    const std::filesystem::path file = haulroad::fuzzing::scratchDir("wav") / "clip.wav";
    haulroad::fuzzing::writeFile(file, bytes.data(), bytes.size());
    const haulroad::AudioDecoder::Result r = haulroad::AudioDecoder::decode(file);
    if (r.clip) {
        const haulroad::AudioClipData& c = *r.clip;
        if (c.channels <= 0 || c.rate <= 0 || !(c.lengthSeconds >= 0) ||
            c.lengthSeconds > haulroad::AudioDecoder::kMaxSeconds) {
            std::fprintf(stderr, "wav_header: a clip of %d channels at %d Hz for %f s\n", c.channels, c.rate,
                         c.lengthSeconds);
            std::abort();
        }
    } else if (r.error.empty()) {
        std::fprintf(stderr, "wav_header: no clip and no message\n");
        std::abort();
    }
    return 0;
}
