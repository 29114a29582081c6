// The named assets that scenes point at with { asset = "name" }, read from the catalogue file.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "platform/engine/Asset.h"
#include "platform/engine/TerrainData.h"
#include "scenes/ContentError.h"
#include "scenes/SourceFile.h"

namespace haulroad {

class AssetCatalogue {
  public:
    /// Reads the catalogue `rel` (relative to `root`), with three tables, all optional:
    ///   [clips]     name = "file"   a WAV file relative to `root`, decoded once to learn its length
    ///   [textures]  name = "file"   an image file relative to `root`; headless runs only check that
    ///                               it is there
    ///   [materials] name = { property = "texture", ... }   e.g. { _MainTex = "truck-red" }
    ///   [terrains.name]  a terrain's data, painted: `resolution` (cells a side, 1 to 4096),
    ///                    `layers` (1 to 16), `fill` (the weights of every cell, one per layer,
    ///                    default 0) and `paint`, a list of { cells = [i0, j0, i1, j1],
    ///                    weights = [...] } that set the weights of a rectangle of cells (both
    ///                    corners included), in order; every weight from 0 to 1
    /// Asset names are unique across the kinds. Problems go to `errors`; the catalogue file is added
    /// to `sources` when given.
    void load(const std::filesystem::path& root, const std::string& rel, std::vector<ContentError>& errors,
              std::vector<SourceFile>* sources = nullptr);

    /// How a terrain of the catalogue is painted, kept so that a content pack can hold it.
    struct TerrainPaint {
        struct Stroke {
            std::int64_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;  // cells, both corners included
            std::vector<float> weights;
        };
        int resolution = 0, layers = 0;
        std::vector<float> fill;  // one weight per layer
        std::vector<Stroke> strokes;

        /// Why these are not a terrain the catalogue takes (the checks of load); empty when fine.
        std::string problem() const;
    };
    /// A clip's or texture's file as the catalogue found it: relative to the root, with its stamp
    /// from just before it was looked at (see SourceFile).
    struct AssetFile {
        std::string rel;
        FileStamp stamp;
        bool settled = false;
    };

    /// Takes an asset from a content pack, where the checks of load were made when it was packed.
    /// `file` for a clip or texture; `paint` for a terrain, which is made from it here. Returns
    /// why it cannot be taken (a name used twice); empty when it was.
    std::string adopt(std::shared_ptr<Asset> asset, std::optional<AssetFile> file = std::nullopt);
    std::string adoptTerrain(const std::string& name, TerrainPaint paint);

    /// The files of the clips and textures, by asset name; the paint of each terrain.
    const std::map<std::string, AssetFile>& files() const { return files_; }
    const std::map<std::string, TerrainPaint>& terrainPaints() const { return paints_; }

    /// The asset of that name, or nullptr.
    std::shared_ptr<Asset> find(const std::string& name) const;
    const std::map<std::string, std::shared_ptr<Asset>>& all() const { return assets_; }
    /// Whether a missing asset is news: false when the catalogue file could not be read, or the
    /// asset is named there but was refused. Either has been reported already, and every use of
    /// it would only repeat that.
    bool reportsMissing(const std::string& name) const { return readable_ && !refused_.count(name); }

  private:
    void loadClips(const std::filesystem::path& root, const std::string& rel, const toml::table& clips,
                   std::vector<ContentError>& errors);
    void loadTextures(const std::filesystem::path& root, const std::string& rel, const toml::table& textures,
                      std::vector<ContentError>& errors);
    void loadMaterials(const std::string& rel, const toml::table& materials,
                       std::vector<ContentError>& errors);
    void loadTerrains(const std::string& rel, const toml::table& terrains, std::vector<ContentError>& errors);
    bool add(const std::string& rel, int line, std::shared_ptr<Asset> asset,
             std::vector<ContentError>& errors);
    static AssetFile stampOf(const std::filesystem::path& root, const std::string& rel);
    static std::shared_ptr<TerrainData> terrainOf(const std::string& name, const TerrainPaint& paint);

    std::map<std::string, std::shared_ptr<Asset>> assets_;
    std::map<std::string, AssetFile> files_;
    std::map<std::string, TerrainPaint> paints_;
    std::map<std::string, int> lines_;  // where each asset is named, for "used twice"
    std::set<std::string> refused_;     // named in the file but not loaded
    bool readable_ = false;
};

}  // namespace haulroad
