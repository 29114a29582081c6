// Cost of probing a music file from the device's storage, the work a frame does when the game asks
// for one: 17 minutes of 8 kHz mu-law WAV (8 MB, opened as a stream by the mixer), beside the same
// length of plain 16-bit WAV, whose own headers say everything (the floor of any probe).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/AudioDecoder.h"

namespace {

void putLE(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::filesystem::path wavFile(const char* name, std::uint32_t tag, std::uint32_t bits,
                              std::uint32_t seconds) {
    std::string pattern = (std::filesystem::temp_directory_path() / "haulroad-bench-XXXXXX").string();
    char* dir = mkdtemp(pattern.data());
    const std::filesystem::path p = std::filesystem::path(dir ? dir : ".") / name;
    const std::uint32_t data = 8000 * bits / 8 * seconds;
    std::string s = "RIFF";
    putLE(s, 36 + data, 4);
    s += "WAVEfmt ";
    putLE(s, 16, 4);
    putLE(s, tag, 2);
    putLE(s, 1, 2);
    putLE(s, 8000, 4);
    putLE(s, 8000 * bits / 8, 4);
    putLE(s, bits / 8, 2);
    putLE(s, bits, 2);
    s += "data";
    putLE(s, data, 4);
    s.append(data, '\x55');
    std::ofstream(p, std::ios::binary) << s;
    return p;
}

void probe(benchmark::State& state, const std::filesystem::path& p) {
    haulroad::AudioDecoder::decode(p);  // loads the mixer once, outside the measured loop
    for (auto _ : state) benchmark::DoNotOptimize(haulroad::AudioDecoder::decode(p));
    std::filesystem::remove_all(p.parent_path());
}

void BM_ProbeMuLawWav17Minutes(benchmark::State& state) {
    probe(state, wavFile("mulaw.wav", 7, 8, 1020));
}
BENCHMARK(BM_ProbeMuLawWav17Minutes)->Unit(benchmark::kMillisecond);

void BM_ProbePlainWav17MinutesReference(benchmark::State& state) {
    probe(state, wavFile("pcm.wav", 1, 16, 1020));
}
BENCHMARK(BM_ProbePlainWav17MinutesReference)->Unit(benchmark::kMillisecond);

}  // namespace
