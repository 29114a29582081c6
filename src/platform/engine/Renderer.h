// A renderer: the material it draws with. Several renderers may share one material; material()
// gives this renderer a copy of its own, so changes to it leave the shared one alone.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class Renderer : public Component {
  public:
    static constexpr const char* kTypeName = "Renderer";
    static void describe(TypeBuilder<Renderer>& t);

    std::shared_ptr<Material> sharedMaterial;

    /// This renderer's own material: a copy of `sharedMaterial` made on first access and kept
    /// from then on (an empty material when there is no shared one). Never nullptr.
    const std::shared_ptr<Material>& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }

  private:
    std::shared_ptr<Material> own_;
};

}  // namespace haulroad
