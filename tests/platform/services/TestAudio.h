// Writes small PCM audio files for the decoder tests: a 16-bit WAV and a 16-bit AIFF of a tone.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/TestDir.h"

namespace haulroad::test {

// A 440 Hz sine with a peak of 8000, well inside the 16-bit range, so the cast can't overflow.
// Frame 0 gives 0, and at a rate of 44100 one cycle takes about 100 frames.
inline std::int16_t toneSample(int frame, int rate) {
    return static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * frame / rate));
}

// Appends the lowest byte first: the value 36 in 4 bytes becomes 24 00 00 00 in hex. At most 4
// bytes may be asked for, as a shift by 32 or more is undefined for this type.
inline void putLE(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Appends the highest byte first, so 18 in 4 bytes becomes 00 00 00 12 in hex. The value is 64
// bits wide because the sample rate's mantissa below fills 8 bytes.
inline void putBE(std::string& s, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void writeWav(const std::filesystem::path& p, int rate, int channels, int frames) {
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    putLE(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    putLE(s, 16, 4);
    putLE(s, 1, 2);  // PCM
    putLE(s, static_cast<std::uint32_t>(channels), 2);
    putLE(s, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 44100 in stereo gives 176400 and 4.
    putLE(s, static_cast<std::uint32_t>(rate * channels * 2), 4);
    putLE(s, static_cast<std::uint32_t>(channels * 2), 2);
    putLE(s, 16, 2);
    s += "data";
    putLE(s, dataBytes, 4);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) putLE(s, static_cast<std::uint16_t>(toneSample(f, rate)), 2);
    writeFile(p, s);
}

inline void writeAiff(const std::filesystem::path& p, int rate, int channels, int frames) {
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::string comm;
    putBE(comm, static_cast<std::uint64_t>(channels), 2);
    putBE(comm, static_cast<std::uint64_t>(frames), 4);
    putBE(comm, 16, 2);
    // The rate as an 80-bit extended float: exponent, then a mantissa with an explicit leading 1.
    int exp = 0;
    while ((static_cast<std::uint64_t>(rate) >> (exp + 1)) != 0) ++exp;
    // For 44100 the loop stops at 15, as 32768 is the highest power of two that fits. The stored
    // exponent is then 16398, and the shift by 48 brings the top bit of the rate to bit 63. The
    // rate must be positive, or there is no leading 1 to place.
    putBE(comm, static_cast<std::uint64_t>(16383 + exp), 2);
    putBE(comm, static_cast<std::uint64_t>(rate) << (63 - exp), 8);
    std::string s = "FORM";
    // Counts what follows this field: "AIFF", the COMM header and its 18 bytes, the SSND header,
    // its 8 bytes of offset and block size, and the samples, 46 + dataBytes in all. Samples take 2
    // bytes, so the chunks have even lengths and need no padding.
    putBE(s, 4 + 8 + comm.size() + 8 + 8 + dataBytes, 4);
    s += "AIFFCOMM";
    putBE(s, comm.size(), 4);
    s += comm + "SSND";
    putBE(s, 8 + dataBytes, 4);
    putBE(s, 0, 8);  // offset and block size
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) putBE(s, static_cast<std::uint16_t>(toneSample(f, rate)), 2);
    writeFile(p, s);
}

}  // namespace haulroad::test
