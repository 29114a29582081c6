/*
 * Stores the weights in one flat array and checks each at() call against the shape, counting
 * misses instead of failing.
 */
#include "platform/engine/SplatMap.h"

namespace haulroad {

SplatMap::SplatMap(int width, int height, int layers) {
    if (width <= 0 || height <= 0 || layers <= 0) return;
    // Divide rather than multiply, so the size check itself cannot overflow.
    std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // With 67,108,864 weights allowed, 4096 x 4096 cells fit with 4 layers but not with 5. A
    // refused map keeps size 0, so contains() is false everywhere.
    if (cells > kMaxWeights / static_cast<std::size_t>(layers)) return;
    width_ = width;
    height_ = height;
    layers_ = layers;
    weights_.assign(cells * static_cast<std::size_t>(layers), 0.0f);
}

// Does no check itself, so at() calls contains() first. With height 3 and 2 layers, (1, 2, 1) is
// at (1 x 3 + 2) x 2 + 1 = 11.
std::size_t SplatMap::index(int i, int j, int layer) const {
    return (static_cast<std::size_t>(i) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(j)) *
               static_cast<std::size_t>(layers_) +
           static_cast<std::size_t>(layer);
}

void SplatMap::noteRangeError(int i, int j, int layer) const {
    ++rangeErrors_;
    lastError_ = "splat map index (" + std::to_string(i) + ", " + std::to_string(j) + ", " +
                 std::to_string(layer) + ") is outside " + std::to_string(width_) + " x " +
                 std::to_string(height_) + " x " + std::to_string(layers_);
}

float& SplatMap::at(int i, int j, int layer) {
    if (contains(i, j, layer)) return weights_[index(i, j, layer)];
    noteRangeError(i, j, layer);
    // Reset on each miss, because an earlier caller may have written to this shared cell.
    scratch_ = 0;
    return scratch_;
}

float SplatMap::at(int i, int j, int layer) const {
    if (contains(i, j, layer)) return weights_[index(i, j, layer)];
    noteRangeError(i, j, layer);
    return 0;
}

}  // namespace haulroad
