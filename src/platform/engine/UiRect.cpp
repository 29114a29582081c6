#include "platform/engine/UiRect.h"

#include <cmath>

namespace haulroad {
namespace {

float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0;
}

}  // namespace

void UiRect::describe(TypeBuilder<UiRect>& t) {
    t.field("anchor", &UiRect::anchor, FieldRange::unitInterval());
    t.field("position", &UiRect::position);
    t.field("size", &UiRect::size, FieldRange::nonNegative());
}

UiRect::Box UiRect::box() const {
    const float w = std::fmax(finiteOrZero(size.x), 0.0f), h = std::fmax(finiteOrZero(size.y), 0.0f);
    const float cx = finiteOrZero(anchor.x) * kCanvasWidth + finiteOrZero(position.x);
    const float cy = finiteOrZero(anchor.y) * kCanvasHeight + finiteOrZero(position.y);
    return {cx - w / 2, cy - h / 2, w, h};
}

}  // namespace haulroad
