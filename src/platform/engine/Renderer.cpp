#include "platform/engine/Renderer.h"

#include "platform/engine/SceneObject.h"

namespace haulroad {

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.field("sharedMaterial", &Renderer::sharedMaterial);
    t.field("material", &Renderer::own_);
    t.field("shape", &Renderer::shape, FieldRange::choices({"Box", "Cylinder", "Plane"}));
    t.field("size", &Renderer::size, FieldRange::nonNegative());
    t.field("color", &Renderer::color, FieldRange::unitInterval());
    t.field("model", &Renderer::model);
    // What the renderer shows: the main texture of its own copy when it has one, else the shared one.
    t.computedField("mainTexture", [](const Renderer& r) {
        const auto& drawn = r.own_ ? r.own_ : r.sharedMaterial;
        return drawn ? drawn->mainTexture() : std::shared_ptr<Texture>{};
    });
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!own_) own_ = sharedMaterial ? sharedMaterial->copy() : std::make_shared<Material>(object().name());
    return own_;
}

}  // namespace haulroad
