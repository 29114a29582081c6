// A material: named texture properties, each a texture and a texture-coordinate offset. Renderers
// share one material unless they ask for a copy of their own (Renderer::material).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

namespace haulroad {

class Material : public Asset {
  public:
    /// The property that holds the main texture.
    static constexpr const char* kMainTexture = "_MainTex";

    using Asset::Asset;

    /// The texture of `property`, or nullptr when it has none.
    std::shared_ptr<Texture> texture(std::string_view property) const;
    void setTexture(const std::string& property, std::shared_ptr<Texture> tex);
    /// The offset of `property` in texture-coordinate units; (0, 0) when never set.
    Vec2 textureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);
    bool hasProperty(std::string_view property) const { return find(property) != nullptr; }
    /// The names of every texture property, in name order.
    std::vector<std::string> properties() const;

    std::shared_ptr<Texture> mainTexture() const { return texture(kMainTexture); }
    void setMainTexture(std::shared_ptr<Texture> tex) { setTexture(kMainTexture, std::move(tex)); }
    Vec2 mainTextureOffset() const { return textureOffset(kMainTexture); }
    void setMainTextureOffset(Vec2 offset) { setTextureOffset(kMainTexture, offset); }

    /// An independent material with the same properties (the textures themselves are shared).
    std::shared_ptr<Material> copy() const;

  private:
    struct Property {
        std::shared_ptr<Texture> texture;
        Vec2 offset;
    };
    using Named = std::pair<std::string, Property>;
    /// The property of that name, or nullptr. A material has a handful of properties, read and
    /// written every frame by the scrolling textures: a walk over a short list costs less than a
    /// tree of strings.
    const Property* find(std::string_view property) const;
    /// The property of that name, added (in name order) when missing.
    Property& findOrAdd(std::string_view property);
    std::vector<Named> properties_;  // in name order, each name once
};

}  // namespace haulroad
