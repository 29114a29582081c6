// Terrain data: a square splat map of texture-layer weights, read and written whole, as a copy, or
// edited in place. Every write bumps a revision, so whatever draws the terrain knows when to take
// the weights again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/SplatMap.h"

namespace haulroad {

class TerrainData : public Asset {
  public:
    /// A `resolution` x `resolution` map of `layers` layers, all weights 0.
    TerrainData(std::string name, int resolution, int layers);

    int resolution() const { return map_.width(); }
    int layers() const { return map_.layers(); }

    /// A copy of the whole map.
    SplatMap splatMap() const;
    /// Replaces the whole map. Returns an empty string on success; a map of other dimensions is
    /// rejected with a message and the data stays as it was.
    std::string setSplatMap(const SplatMap& map);

    /// Lets `edit` change the weights in place: one write, as splatMap() then setSplatMap() would
    /// be, without copying the map twice.
    template <class F>
    void editSplatMap(F&& edit) {
        edit(map_);
        ++revision_;
    }

    /// One weight, for inspection (dumps, checks). 0 out of range.
    float weight(int i, int j, int layer) const {
        return map_.contains(i, j, layer) ? map_.at(i, j, layer) : 0.0f;
    }
    bool contains(int i, int j, int layer) const { return map_.contains(i, j, layer); }

    struct LayerSummary {
        float min = 0, max = 0, mean = 0;
    };
    /// Per layer: the smallest, largest and mean weight over every cell.
    std::vector<LayerSummary> summary() const;

    /// An independent copy with the same name and weights, at revision 0.
    std::shared_ptr<TerrainData> copy() const;

    /// How many writes (setSplatMap that took, editSplatMap) the weights have had.
    std::int64_t revision() const { return revision_; }

  private:
    SplatMap map_;
    std::int64_t revision_ = 0;
};

}  // namespace haulroad
