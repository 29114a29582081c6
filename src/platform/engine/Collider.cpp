// A box or circle collider in the ground plane; enabling it hands it to the physics world.
#include "platform/engine/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"

namespace haulroad {

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("shape", &Collider::shape, FieldRange::choices({"Box", "Circle"}));
    t.field("size", &Collider::size, FieldRange::positive());
    t.field("radius", &Collider::radius, FieldRange::positive());
    t.field("centre", &Collider::centre);
    t.field("isTrigger", &Collider::isTrigger);
}

void Collider::onEnabled() {
    engine().physics().track(*this);
}

void Collider::onDisabled() {
    engine().physics().untrack(*this);
}

}  // namespace haulroad
