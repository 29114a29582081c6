// Scrolls two textures of a water material without end. The material is the shared one of the
// renderer on the same object, so every pond drawn with it moves along.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace haulroad {

class Material;
template <class T>
class TypeBuilder;

class WaterMover : public Behaviour {
  public:
    static constexpr const char* kTypeName = "WaterMover";
    static void describe(TypeBuilder<WaterMover>& t);

    /// Texture-coordinate units per second of game time.
    Vec2 uvAnimationRate{1, 0};
    /// The first texture property scrolled.
    std::string textureName = "_MainTex";
    /// The second texture property, scrolled at twice the offset.
    std::string textureName2 = "_DetailAlbedoMap";

    void onStarted() override;
    void onLateUpdate() override;
    /// Puts both offsets back to (0, 0); the accumulated offset is kept for the next enable.
    void onDisabled() override;

  private:
    /// Not read.
    std::int32_t materialIndex = 0;
    /// The renderer's shared material, taken at start: every user of it scrolls.
    std::shared_ptr<Material> Mat;
    /// The accumulated offset.
    Vec2 uvOffset{};
};

}  // namespace haulroad
