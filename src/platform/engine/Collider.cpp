// A box or circle collider in the ground plane; enabling it hands it to the physics world.
#include "platform/engine/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsWorld.h"

namespace haulroad {

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("shape", &Collider::shape, &Collider::setShape, FieldRange::choices({"Box", "Circle"}));
    t.field("size", &Collider::size, &Collider::setSize, FieldRange::positive());
    t.field("radius", &Collider::radius, &Collider::setRadius, FieldRange::positive());
    t.field("centre", &Collider::centre, &Collider::setCentre);
    t.field("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
}

void Collider::onEnabled() {
    engine().physics().track(*this);
}

void Collider::onDisabled() {
    engine().physics().untrack(*this);
}

// A collider not in the simulation has nothing to refit: it is fitted afresh when it joins.
void Collider::changed() {
    if (trackSlot_ != kUntracked) engine().physics().colliderChanged(*this);
}

void Collider::setShape(Shape s) {
    shape_ = s;
    changed();
}

void Collider::setSize(Vec3 s) {
    size_ = s;
    changed();
}

void Collider::setRadius(float r) {
    radius_ = r;
    changed();
}

void Collider::setCentre(Vec3 c) {
    centre_ = c;
    changed();
}

void Collider::setTrigger(bool on) {
    isTrigger_ = on;
    changed();
}

void Collider::setBox(Vec3 boxSize) {
    shape_ = Shape::Box;
    size_ = boxSize;
    changed();
}

void Collider::setCircle(float r) {
    shape_ = Shape::Circle;
    radius_ = r;
    changed();
}

}  // namespace haulroad
