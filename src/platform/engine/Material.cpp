/*
 * Keeps texture properties in a short vector sorted by name. Getters use find() and return a
 * default for a missing name without adding it; setters use findOrAdd(), so setting just a texture
 * or just an offset creates the property with the other half at its default.
 */
#include "platform/engine/Material.h"

#include <algorithm>

namespace haulroad {

const Material::Property* Material::find(std::string_view property) const {
    for (const Named& p : properties_) {
        if (p.first == property) return &p.second;
    }
    return nullptr;
}

Material::Property& Material::findOrAdd(std::string_view property) {
    for (Named& p : properties_) {
        if (p.first == property) return p.second;
    }
    // Inserting before the first name that is not smaller keeps the order properties() relies on.
    // An insertion can move the entries, so the returned reference holds only until the next one.
    auto at = std::lower_bound(properties_.begin(), properties_.end(), property,
                               [](const Named& p, std::string_view name) { return p.first < name; });
    return properties_.insert(at, {std::string(property), {}})->second;
}

std::shared_ptr<Texture> Material::texture(std::string_view property) const {
    const Property* p = find(property);
    return p ? p->texture : nullptr;
}

void Material::setTexture(const std::string& property, std::shared_ptr<Texture> tex) {
    findOrAdd(property).texture = std::move(tex);
}

Vec2 Material::textureOffset(std::string_view property) const {
    const Property* p = find(property);
    return p ? p->offset : Vec2{};
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    findOrAdd(property).offset = offset;
}

std::vector<std::string> Material::properties() const {
    std::vector<std::string> out;
    out.reserve(properties_.size());
    for (const auto& [name, property] : properties_) out.push_back(name);
    return out;
}

std::shared_ptr<Material> Material::copy() const {
    auto m = std::make_shared<Material>(name() + " (copy)");
    // Copies the entries but shares the textures they point to; later set calls on either material
    // leave the other unchanged.
    m->properties_ = properties_;
    return m;
}

}  // namespace haulroad
