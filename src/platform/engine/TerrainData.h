// Terrain data: a square splat map of texture-layer weights, read and written whole, as a copy.
// Reads and writes are counted so tests and benchmarks can check how a caller uses it.
#pragma once

#include <cstdint>
#include <string>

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

    std::int64_t readCount() const { return reads_; }
    std::int64_t writeCount() const { return writes_; }

  private:
    SplatMap map_;
    mutable std::int64_t reads_ = 0;
    std::int64_t writes_ = 0;
};

}  // namespace haulroad
