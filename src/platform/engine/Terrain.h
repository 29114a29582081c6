// A terrain in the scene: the component that points at its terrain data. The authored data is an
// asset that every load of the scene shares; the terrain paints on a copy of its own, so what one
// load does to its ground (a season fold) never shows in the next.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/TerrainData.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class Terrain : public Component {
  public:
    static constexpr const char* kTypeName = "Terrain";
    static void describe(TypeBuilder<Terrain>& t);

    /// The data as authored, shared by every load of the scene.
    std::shared_ptr<TerrainData> terrainData;

    /// This terrain's own data: a copy of `terrainData` made on first access and kept from then on.
    /// nullptr when there is no authored data.
    TerrainData* data();
    /// What the terrain shows now: its own data once made, else the authored data (or nullptr).
    const TerrainData* currentData() const { return own_ ? own_.get() : terrainData.get(); }

  private:
    std::shared_ptr<TerrainData> own_;
};

}  // namespace haulroad
