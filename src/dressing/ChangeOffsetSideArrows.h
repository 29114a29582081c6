// Scrolls the texture of a direction-arrow strip towards negative x, from the game clock. Each strip
// scrolls its renderer's own material copy.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class Renderer;
template <class T>
class TypeBuilder;

class ChangeOffsetSideArrows : public Behaviour {
  public:
    static constexpr const char* kTypeName = "ChangeOffsetSideArrows";
    static void describe(TypeBuilder<ChangeOffsetSideArrows>& t);

    void onStarted() override;
    void onUpdate() override;

  private:
    /// The renderer on this object, whose own material copy scrolls.
    Ref<Renderer> rend;
    /// Texture-coordinate units per second.
    float scrollSpeed = 2;
};

}  // namespace haulroad
