// The season fold of a 2048 x 2048 splat map of 4 layers: the whole fold (read, fold, write back)
// beside its reference, one in-place read-modify-write pass over the same bytes, in the same run.
// A fold within about 1.3 times the reference pass touches the map no more than it must; the
// fold that copies the map out and back in is shown as well, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "dressing/TerrainTextureChanger.h"
#include "platform/engine/TerrainData.h"

namespace {

constexpr int kResolution = 2048;
constexpr int kLayers = 4;
constexpr std::int64_t kBytes = std::int64_t{kResolution} * kResolution * kLayers * sizeof(float);

// A ground painted with both seasons in changing shares, so every fold has work to do.
haulroad::TerrainData& paintedGround() {
    static haulroad::TerrainData data = [] {
        haulroad::TerrainData d("bench-ground", kResolution, kLayers);
        d.editSplatMap([](haulroad::SplatMap& m) {
            std::uint32_t seed = 12345;
            std::span<float> w = m.mutableWeights();
            for (std::size_t k = 0; k < w.size(); ++k) {
                seed = seed * 1664525u + 1013904223u;
                w[k] = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
            }
        });
        return d;
    }();
    return data;
}

void SeasonFold(benchmark::State& state) {
    haulroad::TerrainData& data = paintedGround();
    bool summer = true;
    for (auto _ : state) {
        // Alternating the modes keeps both layers in play on every pass.
        haulroad::TerrainTextureChanger::UpdateTerrainTexture(&data, summer ? 1 : 0, summer ? 0 : 1);
        summer = !summer;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(SeasonFold)->Unit(benchmark::kMillisecond);

void ReferenceInPlacePass(benchmark::State& state) {
    haulroad::TerrainData& data = paintedGround();
    for (auto _ : state) {
        data.editSplatMap([](haulroad::SplatMap& m) {
            for (float& w : m.mutableWeights()) w = 1.0f - w;
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(ReferenceInPlacePass)->Unit(benchmark::kMillisecond);

// The fold as the map's copy-out and copy-in interface would have it: read a copy, fold it cell
// by cell, write it back.
void SeasonFoldThroughCopies(benchmark::State& state) {
    haulroad::TerrainData& data = paintedGround();
    bool summer = true;
    for (auto _ : state) {
        const int from = summer ? 1 : 0, to = summer ? 0 : 1;
        haulroad::SplatMap map = data.splatMap();
        for (int i = 0; i < map.width(); ++i) {
            for (int j = 0; j < map.height(); ++j) {
                const float v = std::max(map.at(i, j, from), map.at(i, j, to));
                map.at(i, j, to) = v;
                map.at(i, j, from) = 0;
            }
        }
        benchmark::DoNotOptimize(data.setSplatMap(map));
        summer = !summer;
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(SeasonFoldThroughCopies)->Unit(benchmark::kMillisecond);

}  // namespace
