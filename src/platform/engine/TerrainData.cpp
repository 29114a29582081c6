#include "platform/engine/TerrainData.h"

namespace haulroad {

namespace {
std::string shapeOf(const SplatMap& m) {
    return std::to_string(m.width()) + " x " + std::to_string(m.height()) + " x " +
           std::to_string(m.layers());
}
}  // namespace

TerrainData::TerrainData(std::string name, int resolution, int layers)
    : Asset(std::move(name)), map_(resolution, resolution, layers) {}

SplatMap TerrainData::splatMap() const {
    ++reads_;
    return map_;
}

std::string TerrainData::setSplatMap(const SplatMap& map) {
    if (!map.sameShape(map_)) {
        return "splat map of " + shapeOf(map) + " does not fit terrain '" + name() + "' of " + shapeOf(map_) +
               "; not written";
    }
    map_ = map;
    ++writes_;
    return {};
}

}  // namespace haulroad
