// A terrain in the scene: the component that points at its terrain data.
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

    std::shared_ptr<TerrainData> terrainData;
};

}  // namespace haulroad
