#include "platform/engine/Collider.h"

namespace haulroad {

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("shape", &Collider::shape);
    t.field("size", &Collider::size);
    t.field("radius", &Collider::radius);
    t.field("centre", &Collider::centre);
    t.field("isTrigger", &Collider::isTrigger);
}

}  // namespace haulroad
