#include "platform/engine/Renderer.h"

#include "platform/engine/SceneObject.h"

namespace haulroad {

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.field("sharedMaterial", &Renderer::sharedMaterial);
    t.field("material", &Renderer::own_);
    t.field("shape", &Renderer::shape);
    t.field("size", &Renderer::size);
    t.field("color", &Renderer::color);
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!own_) own_ = sharedMaterial ? sharedMaterial->copy() : std::make_shared<Material>(object().name());
    return own_;
}

}  // namespace haulroad
