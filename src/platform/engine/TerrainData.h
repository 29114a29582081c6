// Terrain data: a square splat map of texture-layer weights, read and written whole, as a copy, or
// edited in place as one read and one write.
// Reads and writes are counted so tests and benchmarks can check how a caller uses it.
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

    /// Reads the whole map, lets `edit` change its weights in place and writes it back: one read and
    /// one write, as splatMap() then setSplatMap() would count, without copying the map twice.
    template <class F>
    void editSplatMap(F&& edit) {
        ++reads_;
        edit(map_);
        ++writes_;
    }

    /// One weight, for inspection (dumps, checks): not counted as a read. 0 out of range.
    float weight(int i, int j, int layer) const {
        return map_.contains(i, j, layer) ? map_.at(i, j, layer) : 0.0f;
    }
    bool contains(int i, int j, int layer) const { return map_.contains(i, j, layer); }

    struct LayerSummary {
        float min = 0, max = 0, mean = 0;
    };
    /// Per layer: the smallest, largest and mean weight over every cell; not counted as a read.
    std::vector<LayerSummary> summary() const;

    /// An independent copy with the same name and weights, its counts at 0.
    std::shared_ptr<TerrainData> copy() const;

    std::int64_t readCount() const { return reads_; }
    std::int64_t writeCount() const { return writes_; }

  private:
    SplatMap map_;
    mutable std::int64_t reads_ = 0;
    std::int64_t writes_ = 0;
};

}  // namespace haulroad
