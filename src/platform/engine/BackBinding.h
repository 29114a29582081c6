// What the player's "back" (Escape in the window, a phone's back gesture, the browser's back) does
// on a screen: authored on the screen's object, it names the button that back presses while that
// object is active in the hierarchy. Where several screens show at once, the highest `rank` wins
// (a dialog ranks above the screen under it), and among equals the one that comes last in the
// scene, as it is drawn on top. A binding without a button holds back on its screen: a notice that
// must be answered takes no back at all.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class Engine;
class UiButton;

class BackBinding : public Component {
  public:
    static constexpr const char* kTypeName = "BackBinding";
    static void describe(TypeBuilder<BackBinding>& t);

    /// The object whose button back presses; empty: back does nothing on this screen.
    Ref<SceneObject> button;
    /// Higher ranks take back first: 0 for a screen, 1 for a dialog over it, and so on.
    int rank = 0;

    /// What one back did.
    struct Outcome {
        const BackBinding* binding = nullptr;  // the binding that took it; null when no screen binds back
        UiButton* pressed = nullptr;           // the button it pressed, when it pressed one
        std::string problem;                   // why the bound button could not be pressed, or ""
    };
    /// Presses what the screens showing in `engine` bind to back, as a click on it would.
    static Outcome press(const Engine& engine);
};

}  // namespace haulroad
