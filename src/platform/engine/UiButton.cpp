/*
 * Turns a click into calls on other objects' components through the reflection layer. click()
 * first checks that the button can be pressed, then hands each binding to run(), which resolves
 * object, component and operation by name at that moment. An empty string means success
 * throughout, so errors travel back as text.
 */
#include "platform/engine/UiButton.h"

#include "platform/engine/SceneObject.h"

namespace haulroad {

void UiButton::describe(TypeBuilder<UiButton>& t) {
    t.field("interactable", &UiButton::interactable);
}

void UiButton::addBinding(SceneObject* target, std::string component, std::string operation, Value argument) {
    bindings_.push_back(
        {Ref<SceneObject>(target), std::move(component), std::move(operation), std::move(argument)});
}

std::string UiButton::click() {
    const std::string who = "button '" + object().name() + "'";
    if (!object().activeInHierarchy()) return who + " is not active in the hierarchy";
    if (!enabled()) return who + " is disabled";
    if (!interactable) return who + " is not interactable";
    if (bindings_.empty()) return who + " has no on-click binding";
    std::string errors;
    // A copy, so that a bound operation may change this button's bindings.
    const auto bindings = bindings_;
    // Bindings added by an operation first run on the next click, and ones it clears still run in
    // this one.
    for (const Binding& b : bindings) {
        std::string err = run(b);
        if (err.empty()) continue;
        if (!errors.empty()) errors += "; ";
        errors += err;
    }
    return errors;
}

std::string UiButton::run(const Binding& b) const {
    // Resolved anew for each binding, since an earlier one may have removed the target.
    SceneObject* target = b.target.get();
    if (!target) return "the target of " + b.component + "." + b.operation + " is gone";
    Component* c = target->componentNamed(b.component);
    if (!c) return "the object '" + target->name() + "' has no " + b.component;
    return c->type().invoke(*c, b.operation, b.argument);
}

}  // namespace haulroad
