// Fuzz target: the audio decode path as music from the device's storage meets it. Any bytes are
// written to a file and probed: plain WAV by the header reader, anything else (OGG, MP3, AIFF,
// compressed WAV) opened as a stream by the mixer and asked for its length. The answer is a clip
// within the limits, or a message.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ScratchDir.h"
#include "platform/services/AudioDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A MIDI file reaches the mixer's synthesizer, whose library renders on an OpenMP thread per
    // core that spins while idle: the fuzzer took a core and a half and ran 70 inputs a second.
    // One thread decodes the same; the library reads this when the mixer first loads it.
    ::setenv("OMP_NUM_THREADS", "1", 0);
    ::setenv("OMP_WAIT_POLICY", "passive", 0);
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
