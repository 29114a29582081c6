#include "platform/engine/Material.h"

namespace haulroad {

std::shared_ptr<Texture> Material::texture(const std::string& property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? nullptr : it->second.texture;
}

void Material::setTexture(const std::string& property, std::shared_ptr<Texture> tex) {
    properties_[property].texture = std::move(tex);
}

Vec2 Material::textureOffset(const std::string& property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? Vec2{} : it->second.offset;
}

void Material::setTextureOffset(const std::string& property, Vec2 offset) {
    properties_[property].offset = offset;
}

std::vector<std::string> Material::properties() const {
    std::vector<std::string> out;
    out.reserve(properties_.size());
    for (const auto& [name, property] : properties_) out.push_back(name);
    return out;
}

std::shared_ptr<Material> Material::copy() const {
    auto m = std::make_shared<Material>(name() + " (copy)");
    m->properties_ = properties_;
    return m;
}

}  // namespace haulroad
