// A UI button: clicking it runs its on-click bindings, each a registered operation of a component
// on a target object, looked up by type and operation name when the click happens.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/Value.h"

namespace haulroad {

class UiButton : public Component {
  public:
    static constexpr const char* kTypeName = "UiButton";
    static void describe(TypeBuilder<UiButton>& t);

    struct Binding {
        Ref<SceneObject> target;
        std::string component;  // type name, as registered
        std::string operation;
        Value argument;  // none, int, float or string
    };

    bool interactable = true;

    void addBinding(SceneObject* target, std::string component, std::string operation, Value argument = {});
    void clearBindings() { bindings_.clear(); }
    const std::vector<Binding>& bindings() const { return bindings_; }

    /// Runs every binding in order. Returns an empty string on success, otherwise what is wrong:
    /// the button cannot be clicked (inactive, disabled, not interactable, nothing bound), or the
    /// messages of the bindings that failed, joined by "; " (the others still run).
    std::string click();

  private:
    std::string run(const Binding& b) const;
    std::vector<Binding> bindings_;
};

}  // namespace haulroad
