// The season fold of a 2048 x 2048 splat map of 4 layers: the whole fold (read, fold, write back)
// beside its reference, one in-place read-modify-write pass over the same bytes, in the same run.
// A fold within about 1.3 times the reference pass touches the map no more than it must; the
// fold that copies the map out and back in is shown as well, for comparison.
// Then the fold as a level's start makes it, on its own copy of a ground of the shipped size
// (512 x 512 x 4) painted on first use: kept while nothing reads the weights (a headless run),
// and the same followed by the first read, beside its reference, painting and folding at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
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

constexpr int kShippedResolution = 512;

// A ground painted as the shipped one is: a fill, then a stripe of each season.
std::shared_ptr<haulroad::TerrainData> groundPaintedOnFirstUse() {
    return haulroad::TerrainData::paintedOnFirstUse(
        "bench-level-ground", kShippedResolution, kLayers, [](haulroad::SplatMap& m) {
            std::span<float> w = m.mutableWeights();
            for (std::size_t k = 0; k < w.size(); k += kLayers) {
                const bool winter = (k / kLayers) % kShippedResolution < kShippedResolution / 4;
                w[k] = winter ? 0.3f : 1.0f;
                w[k + 1] = winter ? 0.7f : 0.0f;
            }
        });
}

void SeasonFoldAtLevelStartUnread(benchmark::State& state) {
    const auto authored = groundPaintedOnFirstUse();
    for (auto _ : state) {
        auto own = authored->copy();
        haulroad::TerrainTextureChanger::UpdateTerrainTexture(own.get(), 0, 1);
        benchmark::DoNotOptimize(own->revision());
    }
    state.SetLabel(
        "a headless level start: nothing reads the ground; reference: SeasonFoldAtLevelStartPaintedNow");
}
BENCHMARK(SeasonFoldAtLevelStartUnread)->Unit(benchmark::kMicrosecond);

void SeasonFoldAtLevelStartThenRead(benchmark::State& state) {
    const auto authored = groundPaintedOnFirstUse();
    for (auto _ : state) {
        auto own = authored->copy();
        haulroad::TerrainTextureChanger::UpdateTerrainTexture(own.get(), 0, 1);
        benchmark::DoNotOptimize(own->weight(0, 0, 1));
    }
    state.SetLabel("kept fold, then the first read; reference: SeasonFoldAtLevelStartPaintedNow");
}
BENCHMARK(SeasonFoldAtLevelStartThenRead)->Unit(benchmark::kMicrosecond);

void SeasonFoldAtLevelStartPaintedNow(benchmark::State& state) {
    const auto authored = groundPaintedOnFirstUse();
    for (auto _ : state) {
        auto own = authored->copy();
        benchmark::DoNotOptimize(own->weight(0, 0, 1));  // painted before the fold
        haulroad::TerrainTextureChanger::UpdateTerrainTexture(own.get(), 0, 1);
        benchmark::DoNotOptimize(own->weight(0, 0, 1));
    }
    state.SetLabel("reference: paint, then fold at once");
}
BENCHMARK(SeasonFoldAtLevelStartPaintedNow)->Unit(benchmark::kMicrosecond);

}  // namespace
