// Gives the gameplay terrain the season of the chosen mode, once, when the scene starts: the ground
// is painted with a summer layer (0) and a winter layer (1), and one is folded into the other.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class Terrain;
class TerrainData;
template <class T>
class TypeBuilder;

class TerrainTextureChanger : public Behaviour {
  public:
    static constexpr const char* kTypeName = "TerrainTextureChanger";
    static constexpr std::int32_t kSummerLayer = 0;
    static constexpr std::int32_t kWinterLayer = 1;
    static void describe(TypeBuilder<TerrainTextureChanger>& t);

    /// The terrain whose ground is folded into the mode's season.
    Ref<Terrain> terrain;

    /// Folds layer `textureNumberFrom` into `textureNumberTo` over the whole map: the kept layer
    /// takes the larger of the two weights, the other becomes 0, other layers stay as they are.
    /// One read and one write of the map, each cell visited once. Layers that the map does not
    /// have, or the same layer twice, change nothing. Public (not only the start-up step's) so the
    /// fold can be measured on its own.
    static void UpdateTerrainTexture(TerrainData* terrainData, std::int32_t textureNumberFrom,
                                     std::int32_t textureNumberTo);

    void onStarted() override;
};

}  // namespace haulroad
