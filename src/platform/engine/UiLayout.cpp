/*
 * Divides a rectangle into equal grid cells, filled left to right and then downward. Padding is
 * taken off first, then the gaps, and what remains is shared among columns and rows. Fractions
 * scale with the window's height, even for horizontal distances, so gaps look the same both ways.
 */
#include "platform/engine/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace haulroad {

void UiLayout::describe(TypeBuilder<UiLayout>& t) {
    t.field("columns", &UiLayout::columns, FieldRange::between(1, 64));
    t.field("portraitColumns", &UiLayout::portraitColumns, FieldRange::between(0, 64));
    t.field("rowHeight", &UiLayout::rowHeight, FieldRange::unitInterval());
    t.field("spacing", &UiLayout::spacing, FieldRange::unitInterval());
    t.field("padding", &UiLayout::padding, FieldRange::unitInterval());
}

std::vector<UiRect::Box> UiLayout::cells(int count, const UiRect::Box& outer, float windowHeight,
                                         bool portrait) const {
    std::vector<UiRect::Box> out;
    const float pad = std::isfinite(padding) ? std::clamp(padding, 0.0f, 0.5f) * windowHeight : 0;
    // Capped at half of each side, so the inner area shrinks to zero but never inverts: a pad of
    // 150 in a width of 200 becomes 100.
    const float padX = std::min(pad, outer.w / 2), padY = std::min(pad, outer.h / 2);
    const UiRect::Box area{outer.x + padX, outer.y + padY, outer.w - 2 * padX, outer.h - 2 * padY};
    if (count <= 0) return out;
    // Stored values may come from a damaged scene: clamp them instead of dividing by them.
    const int cols = std::clamp(portrait && portraitColumns > 0 ? portraitColumns : columns, 1, 64);
    // Rounds up so a partly filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + cols - 1) / cols;
    const float gap = std::isfinite(spacing) ? std::clamp(spacing, 0.0f, 1.0f) * windowHeight : 0;
    const float cellW =
        std::max(0.0f, (area.w - gap * static_cast<float>(cols - 1)) / static_cast<float>(cols));
    float cellH = std::max(0.0f, (area.h - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows));
    // The limit only lowers the even share, so rows never outgrow the area.
    if (std::isfinite(rowHeight) && rowHeight > 0)
        cellH = std::min(cellH, std::min(rowHeight, 1.0f) * windowHeight);
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int r = i / cols, c = i % cols;
        out.push_back({area.x + static_cast<float>(c) * (cellW + gap),
                       area.y + static_cast<float>(r) * (cellH + gap), cellW, cellH});
    }
    return out;
}

}  // namespace haulroad
