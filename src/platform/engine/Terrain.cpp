/*
 * Exposes the authored data by name and makes the terrain's own copy of it on demand.
 */
#include "platform/engine/Terrain.h"

namespace haulroad {

void Terrain::describe(TypeBuilder<Terrain>& t) {
    t.field("terrainData", &Terrain::terrainData);
}

TerrainData* Terrain::data() {
    if (!own_ && terrainData) own_ = terrainData->copy();
    return own_.get();
}

}  // namespace haulroad
