// The UI of the active scene as the window draws it, read without any UI library: every active
// canvas child that holds widgets is a panel; inside it, texts, buttons and images in scene order,
// with nested groups as sections. Kept apart from the drawing so that tests can check labels,
// locks and disabled states.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/UiRect.h"

namespace haulroad {
class Engine;
class SceneObject;
class UiButton;
}  // namespace haulroad

namespace haulroad::present {

struct UiWidget {
    enum class Kind { Text, Button, Image, Section };
    Kind kind = Kind::Text;
    const SceneObject* object = nullptr;
    std::string label;  // the text, the button's caption, the image's or section's name
    Ref<UiButton> button;
    bool enabled = true;              // a button that is interactable (and enabled)
    bool locked = false;              // a button whose lock overlay is showing
    int depth = 0;                    // nesting below the panel, for sections
    std::optional<UiRect::Box> rect;  // where the content puts it (canvas units), if it does
};

struct UiPanel {
    const SceneObject* object = nullptr;
    std::string title;
    std::vector<UiWidget> widgets;
    std::optional<UiRect::Box> rect;
};

class UiTree {
  public:
    /// Reads the active scene and the persistent set.
    void collect(const Engine& engine);
    const std::vector<UiPanel>& panels() const { return panels_; }

    /// A scene name as a person reads it: "RateUsButton" -> "Rate Us", "Level12" -> "Level 12",
    /// "MainMenuPannel" -> "Main Menu"; the words "Button", "Pannel" and "Panel" at the end drop.
    static std::string humanName(const std::string& name);

  private:
    void collectRoot(const SceneObject& root);
    void addWidgets(const SceneObject& o, UiPanel& panel, int depth);

    std::vector<UiPanel> panels_;
};

}  // namespace haulroad::present
