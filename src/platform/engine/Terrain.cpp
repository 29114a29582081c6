#include "platform/engine/Terrain.h"

namespace haulroad {

void Terrain::describe(TypeBuilder<Terrain>& t) {
    t.field("terrainData", &Terrain::terrainData);
}

}  // namespace haulroad
