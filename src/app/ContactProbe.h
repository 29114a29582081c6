// A listener the scenario runner attaches to the objects of an `enter`, `leave` or `collide` step,
// so it can tell whether the physics world delivered the hook. It is the runner's own: the state
// dump leaves it out, and it sits disabled between steps.
#pragma once

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad::app {

class ContactProbe : public Component {
public:
    static constexpr const char* kTypeName = "ScenarioContactProbe";
    static void describe(TypeBuilder<ContactProbe>&) {}

    enum class Kind { Entered, Exited, Collision };

    /// The probe on `object` (attached the first time), armed to watch for `kind` from a collider
    /// on `counterpart` or under it.
    static ContactProbe& arm(SceneObject& object, Kind kind, const SceneObject& counterpart);
    bool seen() const { return seen_; }
    /// Stops listening until armed again.
    void disarm() { setEnabled(false); }

    void onTriggerEntered(Collider& other) override { note(Kind::Entered, other); }
    void onTriggerExited(Collider& other) override { note(Kind::Exited, other); }
    void onCollisionBegan(Collider& other) override { note(Kind::Collision, other); }

private:
    void note(Kind kind, const Collider& other);

    Kind kind_ = Kind::Entered;
    const SceneObject* counterpart_ = nullptr;  // only compared, never followed
    bool seen_ = false;
};

}  // namespace haulroad::app
