// The season fold; see TerrainTextureChanger.h.
#include "dressing/TerrainTextureChanger.h"

#include <algorithm>
#include <span>
#include <string>

#include "core/GameMode.h"
#include "core/Wiring.h"
#include "platform/engine/Terrain.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void TerrainTextureChanger::describe(TypeBuilder<TerrainTextureChanger>& t) {
    t.field("terrain", &TerrainTextureChanger::terrain);
}

void TerrainTextureChanger::onStarted() {
    std::int32_t from = 0, to = 0;
    const std::optional<GameMode> mode = currentGameMode();
    if (mode == GameMode::Levels) {  // summer stays
        from = kWinterLayer;
        to = kSummerLayer;
    } else if (mode == GameMode::Timed) {  // winter stays
        from = kSummerLayer;
        to = kWinterLayer;
    } else {
        return;  // free driving, or no mode: the ground stays as painted
    }
    Terrain* ground = terrain.get();
    if (!ground) return wiring::reportMissing(*this, "terrain", "the season fold");
    TerrainData* data = ground->data();
    if (!data) return wiring::reportMissing(*this, "the terrain's data", "the season fold");
    if (data->layers() <= std::max(from, to)) {
        log("TerrainTextureChanger on '" + object().name() + "': terrain data '" + data->name() + "' has " +
            std::to_string(data->layers()) + " layer(s), the season fold needs layers 0 and 1; skipped.");
        return;
    }
    UpdateTerrainTexture(data, from, to);
}

void TerrainTextureChanger::UpdateTerrainTexture(TerrainData* terrainData, std::int32_t textureNumberFrom,
                                                 std::int32_t textureNumberTo) {
    if (!terrainData || textureNumberFrom == textureNumberTo) return;
    const int layers = terrainData->layers();
    if (textureNumberFrom < 0 || textureNumberTo < 0 || textureNumberFrom >= layers ||
        textureNumberTo >= layers)
        return;
    const auto stride = static_cast<std::size_t>(layers);
    const auto from = static_cast<std::size_t>(textureNumberFrom);
    const auto to = static_cast<std::size_t>(textureNumberTo);
    // Kept until the ground is first read when it is not painted yet: a headless run that never
    // looks at the weights never fills them.
    terrainData->editWhenUsed([stride, from, to](SplatMap& map) {
        // Cells lie one after another, (i, j) in the order of the two loops, so one walk over the
        // weights visits every cell once; both layers were checked above.
        std::span<float> w = map.mutableWeights();
        for (std::size_t cell = 0; cell + stride <= w.size(); cell += stride) {
            float& kept = w[cell + to];
            float& dropped = w[cell + from];
            kept = std::max(dropped, kept);
            dropped = 0;
        }
    });
}

}  // namespace haulroad
