// The asset catalogue; see AssetCatalogue.h.
#include "scenes/AssetCatalogue.h"

#include <system_error>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/services/AudioDecoder.h"
#include "scenes/TomlFile.h"

namespace haulroad {

void AssetCatalogue::load(const std::filesystem::path& root, const std::string& rel,
                          std::vector<ContentError>& errors) {
    auto doc = TomlFile::parse(root, rel, errors);
    if (!doc) return;
    // Materials name textures, so textures are read first whatever the order in the file.
    for (const char* kind : {"clips", "textures", "materials"}) {
        const toml::node* node = doc->get(kind);
        if (!node) continue;
        const toml::table* table = node->as_table();
        if (!table) {
            errors.push_back({rel, TomlFile::line(*node), "'" + std::string(kind) + "' must be a table"});
            continue;
        }
        if (std::string_view(kind) == "clips") loadClips(root, rel, *table, errors);
        if (std::string_view(kind) == "textures") loadTextures(root, rel, *table, errors);
        if (std::string_view(kind) == "materials") loadMaterials(rel, *table, errors);
    }
    for (auto&& [key, node] : *doc) {
        const std::string k(key.str());
        if (k != "clips" && k != "textures" && k != "materials") {
            errors.push_back({rel, TomlFile::line(node),
                              "unknown asset kind '" + k + "' (expected clips, textures or materials)"});
        }
    }
}

void AssetCatalogue::loadClips(const std::filesystem::path& root, const std::string& rel,
                               const toml::table& clips, std::vector<ContentError>& errors) {
    for (auto&& [name, file] : clips) {
        const int line = TomlFile::line(file);
        auto path = file.value<std::string>();
        if (!path) {
            errors.push_back(
                {rel, line, "clip '" + std::string(name.str()) + "' must name a file as a string"});
            continue;
        }
        AudioDecoder::Result decoded = AudioDecoder::decode(root / *path);
        if (!decoded.clip) {
            errors.push_back({rel, line, "clip '" + std::string(name.str()) + "': " + decoded.error});
            continue;
        }
        auto clip = std::make_shared<AudioClip>(std::string(name.str()),
                                                static_cast<float>(decoded.clip->lengthSeconds));
        clip->setFormat({decoded.clip->channels, decoded.clip->rate});
        add(rel, line, std::move(clip), errors);
    }
}

void AssetCatalogue::loadTextures(const std::filesystem::path& root, const std::string& rel,
                                  const toml::table& textures, std::vector<ContentError>& errors) {
    for (auto&& [name, file] : textures) {
        const int line = TomlFile::line(file);
        auto path = file.value<std::string>();
        if (!path) {
            errors.push_back(
                {rel, line, "texture '" + std::string(name.str()) + "' must name a file as a string"});
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(root / *path, ec)) {
            errors.push_back({rel, line, "texture '" + std::string(name.str()) + "': no file " + *path});
            continue;
        }
        add(rel, line, std::make_shared<Texture>(std::string(name.str())), errors);
    }
}

void AssetCatalogue::loadMaterials(const std::string& rel, const toml::table& materials,
                                   std::vector<ContentError>& errors) {
    for (auto&& [name, node] : materials) {
        const std::string what = "material '" + std::string(name.str()) + "'";
        const toml::table* properties = node.as_table();
        if (!properties) {
            errors.push_back(
                {rel, TomlFile::line(node), what + " must be a table of property = \"texture\""});
            continue;
        }
        auto material = std::make_shared<Material>(std::string(name.str()));
        for (auto&& [property, texture] : *properties) {
            auto textureName = texture.value<std::string>();
            auto found = textureName ? std::dynamic_pointer_cast<Texture>(find(*textureName)) : nullptr;
            if (!found) {
                errors.push_back(
                    {rel, TomlFile::line(texture),
                     what + ": " + std::string(property.str()) + " must name a texture of [textures]"});
                continue;
            }
            material->setTexture(std::string(property.str()), std::move(found));
        }
        add(rel, TomlFile::line(node), std::move(material), errors);
    }
}

void AssetCatalogue::add(const std::string& rel, int line, std::shared_ptr<Asset> asset,
                         std::vector<ContentError>& errors) {
    const std::string name = asset->name();
    if (!assets_.emplace(name, std::move(asset)).second) {
        errors.push_back({rel, line, "the asset name '" + name + "' is used twice"});
    }
}

std::shared_ptr<Asset> AssetCatalogue::find(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

}  // namespace haulroad
