#include "platform/engine/TerrainData.h"

#include <algorithm>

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
    return map_;
}

std::vector<TerrainData::LayerSummary> TerrainData::summary() const {
    const int layers = map_.layers();
    std::vector<LayerSummary> out(static_cast<std::size_t>(layers));
    const std::vector<float>& w = map_.weights();
    if (w.empty()) return out;
    std::vector<double> sums(out.size(), 0.0);
    for (std::size_t l = 0; l < out.size(); ++l) out[l].min = out[l].max = w[l];
    for (std::size_t k = 0; k < w.size(); ++k) {
        const std::size_t l = k % out.size();
        out[l].min = std::min(out[l].min, w[k]);
        out[l].max = std::max(out[l].max, w[k]);
        sums[l] += w[k];
    }
    const double cells = static_cast<double>(w.size() / out.size());
    for (std::size_t l = 0; l < out.size(); ++l) out[l].mean = static_cast<float>(sums[l] / cells);
    return out;
}

std::shared_ptr<TerrainData> TerrainData::copy() const {
    auto c = std::make_shared<TerrainData>(name(), 0, 0);
    c->map_ = map_;
    return c;
}

std::string TerrainData::setSplatMap(const SplatMap& map) {
    if (!map.sameShape(map_)) {
        return "splat map of " + shapeOf(map) + " does not fit terrain '" + name() + "' of " + shapeOf(map_) +
               "; not written";
    }
    map_ = map;
    ++revision_;
    return {};
}

}  // namespace haulroad
