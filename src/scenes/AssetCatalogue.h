// The named assets that scenes point at with { asset = "name" }, read from the catalogue file.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "scenes/ContentError.h"

namespace haulroad {

class AssetCatalogue {
  public:
    /// Reads the catalogue `rel` (relative to `root`): a table [clips] of name = "file" (a WAV file
    /// relative to `root`). Every clip is decoded once to learn its length; problems go to `errors`.
    void load(const std::filesystem::path& root, const std::string& rel, std::vector<ContentError>& errors);

    /// The asset of that name, or nullptr.
    std::shared_ptr<Asset> find(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<Asset>>& all() const { return assets_; }

  private:
    std::map<std::string, std::shared_ptr<Asset>> assets_;
};

}  // namespace haulroad
