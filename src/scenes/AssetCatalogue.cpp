#include "scenes/AssetCatalogue.h"

#include "platform/engine/AudioClip.h"
#include "platform/services/AudioDecoder.h"
#include "scenes/TomlFile.h"

namespace haulroad {

void AssetCatalogue::load(const std::filesystem::path& root, const std::string& rel,
                          std::vector<ContentError>& errors) {
    auto doc = TomlFile::parse(root, rel, errors);
    if (!doc) return;
    for (auto&& [key, node] : *doc) {
        if (key.str() != "clips") {
            errors.push_back({rel, TomlFile::line(node),
                              "unknown asset kind '" + std::string(key.str()) + "' (expected clips)"});
            continue;
        }
        const toml::table* clips = node.as_table();
        if (!clips) {
            errors.push_back({rel, TomlFile::line(node), "'clips' must be a table of name = \"file\""});
            continue;
        }
        for (auto&& [name, file] : *clips) {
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
            assets_[std::string(name.str())] = std::move(clip);
        }
    }
}

std::shared_ptr<Asset> AssetCatalogue::find(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

}  // namespace haulroad
