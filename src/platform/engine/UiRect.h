// Where a UI element sits, authored as mobile screens are: as fractions of its parent's rect (the
// nearest ancestor with a rect, else the window), so one layout serves 16:9, 4:3, tall phones and
// portrait. Headless runs ignore it; the window, the browser and the touch controls place what
// they draw with it.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class UiRect : public Component {
  public:
    static constexpr const char* kTypeName = "UiRect";
    static void describe(TypeBuilder<UiRect>& t);

    /// The rect's top-left and bottom-right corners as fractions of the parent's rect, from its
    /// top-left corner, y down: [0, 0] to [1, 1] fills the parent, [0.25, 0.8] to [0.75, 1] is the
    /// middle half of its bottom fifth.
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    /// Corners used instead while the window is taller than wide; both [0, 0] (the default)
    /// keep the corners above.
    Vec2 portraitMin{0, 0};
    Vec2 portraitMax{0, 0};
    /// Width over height in pixels, kept by shrinking the anchored area about its centre (1 for a
    /// round icon); 0 takes the anchored area as it is.
    float aspect = 0;
    /// What the element is to the presentation ("countdown", "drive", "lock", "dialog", ...; see
    /// the content docs), so that no presentation guesses it from a name. Empty: plain element.
    std::string role;
    /// The screen the element belongs to when it is not that screen's child (a card every menu
    /// screen would otherwise show): drawn only while this object is active. Empty: always.
    Ref<SceneObject> screen;
    /// A state of the game the element is drawn in, read from the game's state for the
    /// presentation: "to-pickup", "to-delivery", "to-finish", "loading", "unloading", "playing"
    /// (the level is neither won nor lost), "driving" (played, the truck released and not held),
    /// "won", "failed", "failed-water", "failed-barrier", "failed-terrain", "failed-time".
    /// Empty: always.
    std::string showWhen;
    /// An input axis whose first push (to 1) presses the element's button while it takes presses,
    /// in the window and the browser only ("Vertical": the first throttle press presses Drive).
    /// Scripted and headless runs click as ever. Empty: none.
    std::string pressedBy;
    /// Another UI text this element repeats: "{}" in the element's own text becomes that text (the
    /// garage's buy question states the price the garage shows). Empty: none.
    Ref<SceneObject> textFrom;

    /// A rect in pixels, origin top left.
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    };
    /// Places the rect in `parent` (pixels). Values that are not finite count as 0 and a corner
    /// past its partner collapses onto it, so a damaged rect is empty instead of inverted.
    Box place(const Box& parent, bool portrait) const;
    /// Whether the portrait corners are authored.
    bool hasPortrait() const { return portraitMax.x > portraitMin.x && portraitMax.y > portraitMin.y; }
};

}  // namespace haulroad
