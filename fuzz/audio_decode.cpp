// Fuzz target: the audio decode path as music from the device's storage meets it. Any bytes are
// written to a file and probed: plain WAV by the header reader, anything else (OGG, MP3, AIFF,
// compressed WAV) opened as a stream by the mixer and asked for its length. The answer is a clip
// within the limits, or a message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ScratchDir.h"
#include "platform/services/AudioDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)haulroad::fuzzing::scratchDir("audio");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = haulroad::fuzzing::scratchDir("audio") / "music";
    haulroad::fuzzing::writeFile(file, data, size);
    const haulroad::AudioDecoder::Result r = haulroad::AudioDecoder::decode(file);
    if (r.clip) {
        const haulroad::AudioClipData& c = *r.clip;
        if (c.channels <= 0 || c.rate <= 0 || !(c.lengthSeconds >= 0) ||
            c.lengthSeconds > haulroad::AudioDecoder::kMaxSeconds) {
            std::fprintf(stderr, "audio_decode: a clip of %d channels at %d Hz for %f s\n", c.channels,
                         c.rate, c.lengthSeconds);
            std::abort();
        }
    } else if (r.error.empty()) {
        std::fprintf(stderr, "audio_decode: no clip and no message\n");
        std::abort();
    }
    return 0;
}
