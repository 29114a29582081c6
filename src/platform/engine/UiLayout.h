// A grid that places the active children of its object in cells, row by row, as a mobile screen's
// list of buttons or level tiles is authored: the children need no rect of their own, and one that
// has one is placed inside its cell. The cells fill the object's rect (its UiRect, else the rect
// it inherits).
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiRect.h"

namespace haulroad {

class UiLayout : public Component {
  public:
    static constexpr const char* kTypeName = "UiLayout";
    static void describe(TypeBuilder<UiLayout>& t);

    /// Cells a row; `portraitColumns` while the window is taller than wide (0: the same).
    int columns = 1;
    int portraitColumns = 0;
    /// The rows share the rect's height evenly, each at most this fraction of the window's height
    /// (rows then stack from the top); 0: no limit.
    float rowHeight = 0;
    /// The gap between cells, as a fraction of the window's height.
    float spacing = 0.015f;
    /// The margin kept inside the rect on every side, as a fraction of the window's height.
    float padding = 0;

    /// The cells of `count` children inside `area` (pixels) of a window `windowHeight` high.
    std::vector<UiRect::Box> cells(int count, const UiRect::Box& area, float windowHeight,
                                   bool portrait) const;
};

}  // namespace haulroad
