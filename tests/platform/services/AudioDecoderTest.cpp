// Audio probing: files past the size or length limit are refused, and a compressed file is never
// decoded whole, so what a probe holds stays far below what the file would decode to.
#include "platform/services/AudioDecoder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "TestAudio.h"

namespace haulroad {
namespace {

// A mono 8 kHz WAV header for `dataBytes` of samples in format `tag` (1 PCM, 7 mu-law), `bits` wide.
std::string wavHeader(std::uint32_t tag, std::uint32_t bits, std::uint32_t dataBytes) {
    std::string s = "RIFF";
    test::putLE(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    test::putLE(s, 16, 4);
    test::putLE(s, tag, 2);
    test::putLE(s, 1, 2);
    test::putLE(s, 8000, 4);
    test::putLE(s, 8000 * bits / 8, 4);
    test::putLE(s, bits / 8, 2);
    test::putLE(s, bits, 2);
    s += "data";
    test::putLE(s, dataBytes, 4);
    return s;
}

// The header followed by `dataBytes` of zero samples, made sparse so a large file costs no disk.
void writeSparseWav(const std::filesystem::path& p, std::uint32_t tag, std::uint32_t bits,
                    std::uint32_t dataBytes) {
    test::writeFile(p, wavHeader(tag, bits, dataBytes));
    std::filesystem::resize_file(p, 44 + static_cast<std::uintmax_t>(dataBytes));
}

TEST(AudioDecoderTest, FilesPastTheLimitsAreRefusedWithTheReason) {
    const auto dir = test::scratchDir();
    struct Case {
        const char* name;
        std::uint32_t tag, bits, dataBytes;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"ten-minutes.wav", 1, 16, 8000 * 2 * 600, ""},
        {"twenty-one-minutes.wav", 1, 16, 8000 * 2 * 1260, "longer than the 20"},
        {"mu-law-twenty-one-minutes.wav", 7, 8, 8000 * 1260, "longer than the 20"},
        {"too-large.wav", 1, 16, 65 * 1024 * 1024, "larger than the 64 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSparseWav(dir / c.name, c.tag, c.bits, c.dataBytes);
        const AudioDecoder::Result r = AudioDecoder::decode(dir / c.name);
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(r.clip) << r.error;
            EXPECT_NEAR(r.clip->lengthSeconds, 600, 0.01);
        } else {
            EXPECT_FALSE(r.clip);
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            EXPECT_NE(r.error.find((dir / c.name).string()), std::string::npos) << r.error;
        }
    }
}

// A WAV header is checked before the mixer reads it: its own reader sizes buffers from the header,
// and a claim of 64 channels at 535 MHz (a fuzzer's find) made it ask for a negative amount.
TEST(AudioDecoderTest, AWavHeaderClaimingImpossibleAudioIsRefusedWithWhatItClaims) {
    const auto dir = test::scratchDir();
    struct Case {
        const char* name;
        std::uint32_t tag, channels, rate;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"mu-law-64-channels.wav", 7, 64, 0x1FEF0040, "it claims 64 channels at 535756864 Hz"},
        {"pcm-9-channels.wav", 1, 9, 8000, "it claims 9 channels"},
        {"pcm-too-fast.wav", 1, 2, 384001, "at 384001 Hz"},
        {"mu-law-no-channels.wav", 7, 0, 8000, "it claims 0 channels"},
        {"pcm-8-channels.wav", 1, 8, 384000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = "RIFF";
        test::putLE(s, 36 + 64, 4);
        s += "WAVEfmt ";
        test::putLE(s, 16, 4);
        test::putLE(s, c.tag, 2);
        test::putLE(s, c.channels, 2);
        test::putLE(s, c.rate, 4);
        test::putLE(s, c.rate * c.channels, 4);
        test::putLE(s, c.channels, 2);
        test::putLE(s, 8, 2);
        s += "data";
        test::putLE(s, 64, 4);
        s.append(64, '\x55');
        test::writeFile(dir / c.name, s);
        const AudioDecoder::Result r = AudioDecoder::decode(dir / c.name);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(r.clip) << r.error;
        } else {
            EXPECT_FALSE(r.clip);
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
}

// The peak resident size of this process in kB, as the kernel counts it.
long peakKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// 17 minutes of 8 kHz mu-law (8 MB) would decode to some 180 MB of 44.1 kHz stereo; a probe must
// not come near that. Measured in a child process, whose peak is its own.
TEST(AudioDecoderTest, ACompressedFileIsProbedWithoutDecodingItWhole) {
    const auto dir = test::scratchDir();
    const std::uint32_t bytes = 8000 * 1020;
    std::string wav = wavHeader(7, 8, bytes);
    wav.append(bytes, '\x55');  // real samples: a sparse file of zeros might be cheap to decode
    test::writeFile(dir / "long.wav", wav);
    wav.clear();
    wav.shrink_to_fit();

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // Load the libraries first, so that only the probe of the long file is measured.
        test::writeWav(dir / "short.wav", 8000, 1, 80);
        std::string tiny = wavHeader(7, 8, 800) + std::string(800, '\x55');
        test::writeFile(dir / "tiny.wav", tiny);
        AudioDecoder::decode(dir / "tiny.wav");
        const long before = peakKb();
        const AudioDecoder::Result r = AudioDecoder::decode(dir / "long.wav");
        const long grown = r.clip && r.clip->lengthSeconds > 1000 ? peakKb() - before : -2;
        const ssize_t n = write(pipeFds[1], &grown, sizeof grown);
        _exit(n == sizeof grown ? 0 : 1);
    }
    close(pipeFds[1]);
    long grown = -3;
    const ssize_t n = read(pipeFds[0], &grown, sizeof grown);
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(n, static_cast<ssize_t>(sizeof grown));
    ASSERT_GE(grown, 0) << "the long file was not probed (or the mixer is missing)";
    EXPECT_LT(grown, 32 * 1024) << "peak grew by " << grown << " kB";
}

}  // namespace
}  // namespace haulroad
