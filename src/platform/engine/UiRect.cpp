/*
 * Converts anchor fractions into a pixel box within a parent box. place() picks the landscape or
 * portrait corners, cleans them, scales them by the parent's size, then fits the aspect ratio if
 * one is set. The parent's offset is added, so results can serve as the parent of nested rects.
 */
#include "platform/engine/UiRect.h"

#include <algorithm>
#include <cmath>

namespace haulroad {
namespace {

float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0;
}

}  // namespace

void UiRect::describe(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin, FieldRange::unitInterval());
    t.field("anchorMax", &UiRect::anchorMax, FieldRange::unitInterval());
    t.field("portraitMin", &UiRect::portraitMin, FieldRange::unitInterval());
    t.field("portraitMax", &UiRect::portraitMax, FieldRange::unitInterval());
    t.field("aspect", &UiRect::aspect, FieldRange::nonNegative());
    t.field("role", &UiRect::role);
    t.field("screen", &UiRect::screen);
    t.field("showWhen", &UiRect::showWhen);
    t.field("pressedBy", &UiRect::pressedBy);
    t.field("textFrom", &UiRect::textFrom);
}

UiRect::Box UiRect::place(const Box& parent, bool portrait) const {
    // Both corners switch together; portrait corners without width or height fall back to the
    // anchors.
    const bool usePortrait = portrait && hasPortrait();
    const Vec2 lo = usePortrait ? portraitMin : anchorMin;
    const Vec2 hi = usePortrait ? portraitMax : anchorMax;
    const float x0 = finiteOrZero(lo.x), y0 = finiteOrZero(lo.y);
    const float x1 = std::max(x0, finiteOrZero(hi.x)), y1 = std::max(y0, finiteOrZero(hi.y));
    Box b{parent.x + x0 * parent.w, parent.y + y0 * parent.h, (x1 - x0) * parent.w, (y1 - y0) * parent.h};
    const float a = finiteOrZero(aspect);
    if (a > 0 && b.w > 0 && b.h > 0) {
        // The largest box of that ratio that fits, centred: 200 by 100 with aspect 1 becomes 100
        // by 100, moved right by 50.
        const float w = std::min(b.w, b.h * a), h = w / a;
        b = {b.x + (b.w - w) / 2, b.y + (b.h - h) / 2, w, h};
    }
    return b;
}

}  // namespace haulroad
