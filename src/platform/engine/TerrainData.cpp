/*
 * Keeps a splat map that is either painted or still waiting, and a set paint_ marks the waiting
 * state. Reads and whole-map writes go through map(), which ends that state, while copy() and
 * editWhenUsed() test paint_ themselves and leave it as it is. During the wait map_ is a 0 x 0
 * placeholder, so resolution_ and layers_ carry the real size.
 */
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
    : Asset(std::move(name)), map_(resolution, resolution, layers) {
    // Taken from the map rather than the arguments, so the stored size agrees with what SplatMap
    // built.
    resolution_ = map_.width();
    layers_ = map_.layers();
}

std::shared_ptr<TerrainData> TerrainData::paintedOnFirstUse(std::string name, int resolution, int layers,
                                                            Painter paint) {
    auto data = std::make_shared<TerrainData>(std::move(name), 0, 0);
    data->resolution_ = resolution;
    data->layers_ = layers;
    data->paint_ = std::make_shared<const Painter>(std::move(paint));
    // Counts the painting already; map() leaves the revision alone, so two kept edits make it 3
    // both before and after the painting runs.
    data->revision_ = 1;
    return data;
}

SplatMap& TerrainData::map() const {
    if (paint_) {
        map_ = SplatMap(resolution_, resolution_, layers_);
        // The painter and the edits are moved out before either runs, so a call back into map()
        // meanwhile finds paint_ null and does not paint again.
        const auto paint = std::move(paint_);
        paint_.reset();
        const auto edits = std::move(pending_);
        pending_.clear();
        (*paint)(map_);
        for (const auto& edit : edits) (*edit)(map_);
    }
    return map_;
}

void TerrainData::editWhenUsed(Edit edit) {
    if (paint_) {
        pending_.push_back(std::make_shared<const Edit>(std::move(edit)));
    } else {
        edit(map_);
    }
    ++revision_;
}

SplatMap TerrainData::splatMap() const {
    return map();
}

std::vector<TerrainData::LayerSummary> TerrainData::summary() const {
    const SplatMap& painted = map();
    const int layers = painted.layers();
    std::vector<LayerSummary> out(static_cast<std::size_t>(layers));
    const std::vector<float>& w = painted.weights();
    // Without weights, seeding min and max from w[l] would read past the end.
    if (w.empty()) return out;
    std::vector<double> sums(out.size(), 0.0);
    for (std::size_t l = 0; l < out.size(); ++l) out[l].min = out[l].max = w[l];
    for (std::size_t k = 0; k < w.size(); ++k) {
        // Weights lie cell by cell, layers side by side: with 3 layers, k = 7 is layer 1 of the
        // third cell.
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
    c->resolution_ = resolution_;
    c->layers_ = layers_;
    if (paint_) {
        c->paint_ = paint_;
        c->pending_ = pending_;
    } else {
        c->map_ = map_;
    }
    return c;
}

std::string TerrainData::setSplatMap(const SplatMap& map) {
    // A waiting terrain is painted here even if the new map is then refused.
    SplatMap& mine = this->map();
    if (!map.sameShape(mine)) {
        return "splat map of " + shapeOf(map) + " does not fit terrain '" + name() + "' of " + shapeOf(mine) +
               "; not written";
    }
    mine = map;
    ++revision_;
    return {};
}

}  // namespace haulroad
