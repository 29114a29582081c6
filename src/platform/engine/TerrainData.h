// Terrain data: a square splat map of texture-layer weights, read and written whole, as a copy, or
// edited in place. Every write bumps a revision, so whatever draws the terrain knows when to take
// the weights again. A terrain painted on first use also holds back the edits made before that
// use, so a run that never looks at the weights never fills them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/SplatMap.h"

namespace haulroad {

class TerrainData : public Asset {
  public:
    using Painter = std::function<void(SplatMap&)>;
    /// A change to the weights that may run later than it was asked for (see editWhenUsed).
    using Edit = std::function<void(SplatMap&)>;

    /// A `resolution` x `resolution` map of `layers` layers, all weights 0.
    TerrainData(std::string name, int resolution, int layers);

    /// A terrain whose weights `paint` sets on a map of all weights 0 when something first reads or
    /// writes them, not now: a terrain that no loaded scene shows takes no memory. The painting
    /// counts as one write, as editSplatMap(paint) would. The dimensions must make a valid map.
    static std::shared_ptr<TerrainData> paintedOnFirstUse(std::string name, int resolution, int layers,
                                                          Painter paint);

    int resolution() const { return resolution_; }
    int layers() const { return layers_; }

    /// A copy of the whole map.
    SplatMap splatMap() const;
    /// Replaces the whole map. Returns an empty string on success; a map of other dimensions is
    /// rejected with a message and the data stays as it was.
    std::string setSplatMap(const SplatMap& map);

    /// Lets `edit` change the weights in place: one write, as splatMap() then setSplatMap() would
    /// be, without copying the map twice.
    template <class F>
    void editSplatMap(F&& edit) {
        edit(map());
        ++revision_;
    }

    /// The same write as editSplatMap(edit), counted in the revision now. On weights that exist
    /// already it runs now; on a terrain still waiting for its painting it is kept and runs right
    /// after the painting, after the edits kept before it, when something first reads or writes
    /// the weights (a copy taken meanwhile keeps the edits made so far). Every read sees what
    /// running it at once would have given. `edit` may therefore run long after the caller
    /// returned: it must own what it uses (capture by value, never a reference to a local).
    void editWhenUsed(Edit edit);

    /// One weight, for inspection (dumps, checks). 0 out of range.
    float weight(int i, int j, int layer) const {
        return contains(i, j, layer) ? map().at(i, j, layer) : 0.0f;
    }
    bool contains(int i, int j, int layer) const {
        return i >= 0 && i < resolution_ && j >= 0 && j < resolution_ && layer >= 0 && layer < layers_;
    }

    struct LayerSummary {
        float min = 0, max = 0, mean = 0;
    };
    /// Per layer: the smallest, largest and mean weight over every cell.
    std::vector<LayerSummary> summary() const;

    /// An independent copy with the same name and weights, at revision 0. A copy of a terrain not
    /// painted yet is painted (and given the edits kept so far) on its own first use, so a copy
    /// that nothing reads costs nothing.
    std::shared_ptr<TerrainData> copy() const;

    /// How many writes (setSplatMap that took, editSplatMap) the weights have had.
    std::int64_t revision() const { return revision_; }

  private:
    /// The map, painted first (and given the edits kept for it) if it still waits for its painting.
    SplatMap& map() const;

    int resolution_ = 0, layers_ = 0;
    // All mutable: painting on first use changes no value that can be read.
    mutable SplatMap map_;
    mutable std::shared_ptr<const Painter> paint_;  // set until the map is painted
    // The edits asked for before the painting, oldest first; shared with copies, never changed
    // once kept, so a copy and its source can go their own ways.
    mutable std::vector<std::shared_ptr<const Edit>> pending_;
    std::int64_t revision_ = 0;
};

}  // namespace haulroad
