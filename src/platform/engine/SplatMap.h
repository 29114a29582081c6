// A terrain splat map as a value: per-cell weights of the texture layers, indexed [i][j][layer],
// 32-bit floats. Every access is checked: an index out of range never reaches memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace haulroad {

class SplatMap {
  public:
    /// The largest number of weights a map may hold (256 MiB of floats); a larger request makes an
    /// empty map, as does a negative dimension.
    static constexpr std::size_t kMaxWeights = std::size_t{1} << 26;

    SplatMap() = default;
    SplatMap(int width, int height, int layers);

    int width() const { return width_; }
    int height() const { return height_; }
    int layers() const { return layers_; }
    bool sameShape(const SplatMap& o) const {
        return width_ == o.width_ && height_ == o.height_ && layers_ == o.layers_;
    }
    bool contains(int i, int j, int layer) const {
        return i >= 0 && i < width_ && j >= 0 && j < height_ && layer >= 0 && layer < layers_;
    }

    /// The weight at (i, j, layer). Out of range, the access is counted and described in
    /// lastError(), and the reference goes to a scratch cell that reads 0 and whose writes are lost.
    float& at(int i, int j, int layer);
    /// The weight at (i, j, layer); 0 out of range (counted and described as above).
    float at(int i, int j, int layer) const;

    /// Out-of-range accesses since the map was made, and a description of the last one.
    std::int64_t rangeErrors() const { return rangeErrors_; }
    const std::string& lastError() const { return lastError_; }

    /// Every weight, cell after cell: the weight at (i, j, layer) is at (i x height + j) x layers + layer.
    const std::vector<float>& weights() const { return weights_; }
    /// The same weights for a change in place; the shape stays as it is.
    std::span<float> mutableWeights() { return weights_; }

  private:
    std::size_t index(int i, int j, int layer) const;
    void noteRangeError(int i, int j, int layer) const;

    int width_ = 0, height_ = 0, layers_ = 0;
    std::vector<float> weights_;
    float scratch_ = 0;
    mutable std::int64_t rangeErrors_ = 0;
    mutable std::string lastError_;
};

}  // namespace haulroad
