// Menus driven by a gamepad: a focus that the d-pad or the left stick moves between the buttons
// that take presses on the top layer (the nearest one in the pushed direction, by the rects the UI
// drew), and that the pad's press button presses. The focus is kept by the button's path, since
// the UI is laid out anew each frame; one whose button no longer takes presses is let go.
#pragma once

#include <string>
#include <vector>

#include "present/UiTree.h"
#include "scenes/PadInputs.h"

namespace haulroad::present {

class PadFocus {
  public:
    /// Of `buttons`, the one a push in `d` from `from` goes to: its centre lies that way from
    /// `from`'s centre, and of those the one nearest by the distance along `d` plus twice the
    /// distance across it (a button straight below beats a nearer one off to the side); nullptr
    /// when none lies that way. An element whose rect is `from` itself is skipped.
    static const UiElement* nearest(const std::vector<const UiElement*>& buttons, const UiRect::Box& from,
                                    PadDirection d);
    /// The buttons the focus may rest on: those that take presses on the top layer.
    static std::vector<const UiElement*> focusable(const UiTree& tree);

    /// Moves the focus in `d`. Without a focus (or one that went), the first push focuses the
    /// top-left button of the top layer; a push towards nothing keeps the focus where it is.
    void move(const UiTree& tree, PadDirection d);
    /// The focused button of `tree`, or nullptr (none, or it takes no presses there).
    const UiElement* focused(const UiTree& tree) const;
    /// The focused button's path ("" for none).
    const std::string& name() const { return name_; }
    void clear() { name_.clear(); }
    /// Whether the pad moves a focus in `tree` at all: not while the truck waits for Drive or can
    /// be driven (its on-screen controls show on the top layer), where the d-pad steers and A drives.
    static bool navigates(const UiTree& tree);

  private:
    std::string name_;
};

}  // namespace haulroad::present
