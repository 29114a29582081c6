/*
 * Finds which active screen answers back and clicks its button. One walk over the scene picks the
 * binding, then its target and button are looked up, and a step that fails returns early with the
 * outcome filled in so far.
 */
#include "platform/engine/BackBinding.h"

#include "platform/engine/Engine.h"
#include "platform/engine/UiButton.h"

namespace haulroad {

void BackBinding::describe(TypeBuilder<BackBinding>& t) {
    t.field("button", &BackBinding::button);
    t.field("rank", &BackBinding::rank);
}

BackBinding::Outcome BackBinding::press(const Engine& engine) {
    Outcome out;
    // The walk visits objects in scene order, so `>=` leaves the last of equal ranks.
    engine.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (BackBinding* b : o.components<BackBinding>()) {
            // With ranks 0, 1, 1 in scene order, the third binding wins.
            if (b->enabled() && (!out.binding || b->rank >= out.binding->rank)) out.binding = b;
        }
    });
    if (!out.binding) return out;
    SceneObject* target = out.binding->button.get();
    if (!target) return out;  // back is held on this screen
    const std::string where = "back on '" + out.binding->object().name() + "'";
    UiButton* button = target->component<UiButton>();
    if (!button) {
        out.problem = where + ": '" + target->name() + "' has no button";
        return out;
    }
    // click() gives the reason it was refused; empty means pressed.
    if (std::string why = button->click(); !why.empty()) {
        out.problem = where + ": " + why;
        return out;
    }
    out.pressed = button;
    return out;
}

}  // namespace haulroad
