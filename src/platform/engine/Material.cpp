#include "platform/engine/Material.h"

namespace haulroad {

std::shared_ptr<Texture> Material::texture(std::string_view property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? nullptr : it->second.texture;
}

void Material::setTexture(const std::string& property, std::shared_ptr<Texture> tex) {
    properties_[property].texture = std::move(tex);
}

Vec2 Material::textureOffset(std::string_view property) const {
    auto it = properties_.find(property);
    return it == properties_.end() ? Vec2{} : it->second.offset;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    auto it = properties_.find(property);
    if (it == properties_.end()) it = properties_.emplace(std::string(property), Property{}).first;
    it->second.offset = offset;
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
