// The asset catalogue; see AssetCatalogue.h.
#include "scenes/AssetCatalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <system_error>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Material.h"
#include "platform/engine/TerrainData.h"
#include "platform/engine/Texture.h"
#include "platform/services/AudioDecoder.h"
#include "platform/services/ClosestMatch.h"
#include "scenes/ContentPath.h"
#include "scenes/FileSuggestion.h"
#include "scenes/TomlFile.h"

namespace haulroad {

// Reads one catalogue file and adds what is sound in it. A bad entry is reported in `errors` and
// skipped, so one load lists as many mistakes as it can; nothing is thrown back or undone. When
// the file cannot be parsed, the catalogue stays as it was and readable_ is not set.
void AssetCatalogue::load(const std::filesystem::path& root, const std::string& rel,
                          std::vector<ContentError>& errors, std::vector<SourceFile>* sources) {
    auto doc = TomlFile::parse(root, rel, errors, sources);
    if (!doc) return;
    readable_ = true;
    // Every name the file gives counts as named, so a use of one that is refused below says nothing
    // more; the names that load are taken off again as they are added.
    for (const char* kind : {"clips", "textures", "materials", "terrains"}) {
        if (const toml::table* table = doc->get(kind) ? doc->get(kind)->as_table() : nullptr)
            for (auto&& [name, node] : *table) refused_.insert(std::string(name.str()));
    }
    // Materials name textures, so textures are read first whatever the order in the file.
    for (const char* kind : {"clips", "textures", "materials", "terrains"}) {
        // A kind that is absent is fine; one that is present but not a table is an error, and the
        // other kinds are still read.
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
        if (std::string_view(kind) == "terrains") loadTerrains(rel, *table, errors);
    }
    // A misspelt kind would otherwise be passed over silently, because the loop above only asks
    // for the four names it knows.
    for (auto&& [key, node] : *doc) {
        const std::string k(key.str());
        if (k != "clips" && k != "textures" && k != "materials" && k != "terrains") {
            errors.push_back(
                {rel, TomlFile::line(node),
                 "unknown asset kind '" + k + "' (expected clips, textures, materials or terrains)" +
                     didYouMean(k, std::vector<std::string>{"clips", "textures", "materials", "terrains"})});
        }
    }
}

// Each entry is name = "file". The file is decoded here to prove that it can be played and to
// learn its length, channels and rate; the clip keeps these and the path.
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
        if (std::string why = ContentPath::problem(root, *path); !why.empty()) {
            errors.push_back({rel, line, "clip '" + std::string(name.str()) + "': " + why});
            continue;
        }
        // Stamped before decoding: if the file changes in between, the stored stamp is the older
        // one and still differs from the file's new state.
        const AssetFile stamped = stampOf(root, *path);
        AudioDecoder::Result decoded = AudioDecoder::decode(root / *path);
        if (!decoded.clip) {
            errors.push_back({rel, line, "clip '" + std::string(name.str()) + "': " + decoded.error});
            continue;
        }
        auto clip = std::make_shared<AudioClip>(std::string(name.str()),
                                                static_cast<float>(decoded.clip->lengthSeconds));
        clip->setFormat({decoded.clip->channels, decoded.clip->rate});
        clip->setFile(root / *path);
        // The stamp is stored only when add() took the clip. Otherwise a clip refused for a
        // clashing name would overwrite the stamp of the asset that holds the name.
        if (add(rel, line, std::move(clip), errors)) files_[std::string(name.str())] = stamped;
    }
}

// Works as loadClips does, except that the picture is not decoded: here the file only has to exist
// as a regular file, so a damaged picture is not noticed at this point.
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
        if (std::string why = ContentPath::problem(root, *path); !why.empty()) {
            errors.push_back({rel, line, "texture '" + std::string(name.str()) + "': " + why});
            continue;
        }
        const AssetFile stamped = stampOf(root, *path);
        std::error_code ec;
        // The error_code form makes a failed lookup count as "no file" instead of throwing.
        if (!std::filesystem::is_regular_file(root / *path, ec)) {
            errors.push_back(
                {rel, line,
                 "texture '" + std::string(name.str()) + "': no file " + *path + nearbyFile(root, *path)});
            continue;
        }
        auto texture = std::make_shared<Texture>(std::string(name.str()));
        texture->setFile(root / *path);
        if (add(rel, line, std::move(texture), errors)) files_[std::string(name.str())] = stamped;
    }
}

// Each entry is a table of property = "texture name". Names are looked up among the assets already
// added, so textures must have been loaded first.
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
            // The cast refuses a name that belongs to a clip or another material; like an unknown
            // name or a value that is not a string, it ends as null and is reported below.
            auto found = textureName ? std::dynamic_pointer_cast<Texture>(find(*textureName)) : nullptr;
            if (!found) {
                errors.push_back(
                    {rel, TomlFile::line(texture),
                     what + ": " + std::string(property.str()) + " must name a texture of [textures]"});
                continue;
            }
            material->setTexture(std::string(property.str()), std::move(found));
        }
        // Reached even when a property was refused: the material is added with the textures that
        // were found, and the errors tell of the rest.
        add(rel, TomlFile::line(node), std::move(material), errors);
    }
}

namespace {

// These limits hold for terrains from a file and for adopted ones alike. The messages in
// loadTerrains() and problem() spell out 4096 and 16, so change them together.
constexpr std::int64_t kMaxTerrainResolution = 4096;
constexpr std::int64_t kMaxTerrainLayers = 16;

// `count` weights from 0 to 1, or nothing after saying what is wrong.
std::optional<std::vector<float>> weightsOf(const toml::node* node, std::size_t count,
                                            const std::string& what, const std::string& rel,
                                            std::vector<ContentError>& errors) {
    const toml::array* a = node ? node->as_array() : nullptr;
    if (!a || a->size() != count) {
        errors.push_back({rel, node ? TomlFile::line(*node) : 0,
                          what + " must be a list of " + std::to_string(count) + " weights, one per layer"});
        return std::nullopt;
    }
    std::vector<float> out;
    for (const toml::node& w : *a) {
        const std::optional<double> v = w.value<double>();
        // TOML can write inf and nan, and nan would pass both range comparisons, so the finite
        // check is needed.
        if (!v || !std::isfinite(*v) || *v < 0 || *v > 1) {
            errors.push_back({rel, TomlFile::line(w), what + ": every weight must be a number from 0 to 1"});
            return std::nullopt;
        }
        out.push_back(static_cast<float>(*v));
    }
    return out;
}

}  // namespace

// Checks a terrain in stages, each relying on the one before: keys and sizes, total weight count,
// fill, then paint strokes. Within the first stage and among the strokes all mistakes are gathered
// before the terrain is dropped. No weights are painted here; only the recipe is kept.
void AssetCatalogue::loadTerrains(const std::string& rel, const toml::table& terrains,
                                  std::vector<ContentError>& errors) {
    for (auto&& [name, node] : terrains) {
        const std::string what = "terrain '" + std::string(name.str()) + "'";
        const int line = TomlFile::line(node);
        const toml::table* t = node.as_table();
        if (!t) {
            errors.push_back({rel, line, what + " must be a table of resolution, layers, fill and paint"});
            continue;
        }
        bool ok = true;
        for (auto&& [key, value] : *t) {
            const std::string k(key.str());
            if (k != "resolution" && k != "layers" && k != "fill" && k != "paint") {
                errors.push_back(
                    {rel, TomlFile::line(value),
                     what + ": unknown key '" + k + "' (expected resolution, layers, fill, paint)" +
                         didYouMean(k, std::vector<std::string>{"resolution", "layers", "fill", "paint"})});
                ok = false;
            }
        }
        const std::optional<std::int64_t> resolution = (*t)["resolution"].value<std::int64_t>();
        const std::optional<std::int64_t> layers = (*t)["layers"].value<std::int64_t>();
        if (!resolution || *resolution < 1 || *resolution > kMaxTerrainResolution) {
            errors.push_back({rel, line, what + ": resolution must be a whole number from 1 to 4096"});
            ok = false;
        }
        if (!layers || *layers < 1 || *layers > kMaxTerrainLayers) {
            errors.push_back({rel, line, what + ": layers must be a whole number from 1 to 16"});
            ok = false;
        }
        // Below this line resolution and layers are known to hold values in range, so they can be
        // dereferenced and count is at least 1.
        if (!ok) continue;
        const auto size = static_cast<std::size_t>(*resolution);
        const auto count = static_cast<std::size_t>(*layers);
        // Dividing the limit gives the same answer as multiplying the weights out. If the limit
        // were 100 with 16 layers, 100 / 16 is 6: a 3 x 3 map (9 cells, 144 weights) is refused
        // and a 2 x 2 map (4 cells, 64 weights) passes.
        if (size * size > SplatMap::kMaxWeights / count) {
            errors.push_back({rel, line,
                              what + ": " + std::to_string(size) + " x " + std::to_string(size) + " x " +
                                  std::to_string(count) + " weights are more than a terrain may hold"});
            continue;
        }
        // Without a fill, every cell starts with weight 0 in every layer.
        std::vector<float> fill(count, 0.0f);
        if (const toml::node* f = t->get("fill")) {
            auto w = weightsOf(f, count, what + ": fill", rel, errors);
            if (!w) continue;
            fill = std::move(*w);
        }
        std::vector<TerrainPaint::Stroke> strokes;
        if (const toml::node* p = t->get("paint")) {
            const toml::array* list = p->as_array();
            if (!list) {
                errors.push_back(
                    {rel, TomlFile::line(*p), what + ": paint must be a list of { cells, weights }"});
                continue;
            }
            for (const toml::node& item : *list) {
                const toml::table* st = item.as_table();
                const toml::array* cells = st ? (*st)["cells"].as_array() : nullptr;
                // Only values readable as whole numbers are gathered, so c can be shorter than the
                // list in the file.
                std::vector<std::int64_t> c;
                if (cells) {
                    for (const toml::node& v : *cells) {
                        if (auto n = v.value<std::int64_t>()) c.push_back(*n);
                    }
                }
                // Both sizes are compared because [0, 0, "x", 3, 3] leaves four numbers from five
                // entries. Testing c first also proves that cells, and so st, is not null. Both
                // corners are inclusive: with resolution 8, [0, 0, 7, 7] covers the whole map and
                // [0, 0, 8, 7] is refused.
                const bool inside = c.size() == 4 && cells->size() == 4 && c[0] >= 0 && c[1] >= 0 &&
                                    c[0] <= c[2] && c[1] <= c[3] && c[2] < *resolution && c[3] < *resolution;
                if (!inside) {
                    errors.push_back({rel, TomlFile::line(item),
                                      what + ": paint cells must be [i0, j0, i1, j1] with 0 <= i0 <= i1 < " +
                                          std::to_string(*resolution) + " and the same for j"});
                    // Goes on to the next stroke so that its mistakes are reported too; the
                    // terrain itself is dropped after the loop.
                    ok = false;
                    continue;
                }
                auto w = weightsOf(st->get("weights"), count, what + ": paint weights", rel, errors);
                if (!w) {
                    ok = false;
                    continue;
                }
                strokes.push_back({c[0], c[1], c[2], c[3], std::move(*w)});
            }
        }
        if (!ok) continue;
        TerrainPaint paint{static_cast<int>(size), static_cast<int>(count), std::move(fill),
                           std::move(strokes)};
        // terrainOf() copies the fill and strokes it needs, so paint can still be moved into
        // paints_ afterwards.
        std::shared_ptr<TerrainData> data = terrainOf(std::string(name.str()), paint);
        if (add(rel, line, std::move(data), errors)) paints_[std::string(name.str())] = std::move(paint);
    }
}

bool AssetCatalogue::add(const std::string& rel, int line, std::shared_ptr<Asset> asset,
                         std::vector<ContentError>& errors) {
    // Copied before the asset is moved into the map, since the error text and both lookups below
    // still need it.
    const std::string name = asset->name();
    if (!assets_.emplace(name, std::move(asset)).second) {
        errors.push_back({rel, line,
                          "the asset name '" + name + "' is used twice (first at " + rel + ":" +
                              std::to_string(lines_[name]) + ")"});
        return false;
    }
    lines_[name] = line;
    // load() put every name here beforehand; what remains after loading are the names that were
    // refused.
    refused_.erase(name);
    return true;
}

// Takes a finished asset that has no line in a file, so a clash comes back as text instead of a
// ContentError; an empty string means it was added. On a clash nothing in the catalogue changes.
std::string AssetCatalogue::adopt(std::shared_ptr<Asset> asset, std::optional<AssetFile> file) {
    const std::string name = asset->name();
    if (!assets_.emplace(name, std::move(asset)).second) return "the asset name '" + name + "' is used twice";
    readable_ = true;
    if (file) files_[name] = std::move(*file);
    return {};
}

// The recipe must be checked before terrainOf() wraps it, because the painting there writes
// without range checks. It is stored in paints_ only once the name has been accepted.
std::string AssetCatalogue::adoptTerrain(const std::string& name, TerrainPaint paint) {
    if (std::string why = paint.problem(); !why.empty()) return "terrain '" + name + "': " + why;
    if (std::string why = adopt(terrainOf(name, paint)); !why.empty()) return why;
    paints_[name] = std::move(paint);
    return {};
}

// Applies the limits of loadTerrains() to a recipe that did not come through it, and returns the
// first fault found, or an empty string.
std::string AssetCatalogue::TerrainPaint::problem() const {
    // Comes before the casts below: a negative number would turn into a huge size_t, and zero
    // layers would divide by zero.
    if (resolution < 1 || resolution > kMaxTerrainResolution) return "resolution must be from 1 to 4096";
    if (layers < 1 || layers > kMaxTerrainLayers) return "layers must be from 1 to 16";
    const auto size = static_cast<std::size_t>(resolution), count = static_cast<std::size_t>(layers);
    if (size * size > SplatMap::kMaxWeights / count) return "more weights than a terrain may hold";
    auto weightsOk = [count](const std::vector<float>& w) {
        return w.size() == count &&
               std::all_of(w.begin(), w.end(), [](float x) { return std::isfinite(x) && x >= 0 && x <= 1; });
    };
    if (!weightsOk(fill)) return "its fill must be one weight from 0 to 1 per layer";
    for (const Stroke& st : strokes) {
        // i1 and j1 are the last cells painted, not one past them, so they must stay below the
        // resolution.
        if (st.i0 < 0 || st.j0 < 0 || st.i0 > st.i1 || st.j0 > st.j1 || st.i1 >= resolution ||
            st.j1 >= resolution)
            return "a stroke's cells lie outside the map";
        if (!weightsOk(st.weights)) return "a stroke's weights must be one from 0 to 1 per layer";
    }
    return {};
}

// Never fails: when the file is missing or is not a regular file, the record keeps the path with
// an empty stamp and settled at false.
AssetCatalogue::AssetFile AssetCatalogue::stampOf(const std::filesystem::path& root, const std::string& rel) {
    AssetFile f{rel, {}, false};
    struct stat st {};
    if (::stat((root / rel).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        f.stamp = FileStamp::of(st);
        f.settled = f.stamp.settled(FileStamp::nowNs());
    }
    return f;
}

// The painter runs later, when the caller's recipe may be gone, so it holds its own copies of the
// sizes, fill and strokes.
std::shared_ptr<TerrainData> AssetCatalogue::terrainOf(const std::string& name, const TerrainPaint& paint) {
    const auto size = static_cast<std::size_t>(paint.resolution);
    const auto count = static_cast<std::size_t>(paint.layers);
    // Painted when a scene first uses it: a menu-only run never holds the weights.
    return TerrainData::paintedOnFirstUse(
        name, paint.resolution, paint.layers,
        [size, count, fill = paint.fill, strokes = paint.strokes](SplatMap& m) {
            std::span<float> weights = m.mutableWeights();
            // A cell's layer weights lie side by side, so cell k starts at k * count. The fill
            // covers the whole map first, and the strokes then replace it where they lie.
            for (std::size_t cell = 0; cell < size * size; ++cell)
                std::copy(fill.begin(), fill.end(),
                          weights.begin() + static_cast<std::ptrdiff_t>(cell * count));
            // Every stroke's cells were checked against the resolution: a row of a stroke is one
            // run of weights, written without a check per weight.
            for (const TerrainPaint::Stroke& s : strokes) {
                for (auto i = static_cast<std::size_t>(s.i0); i <= static_cast<std::size_t>(s.i1); ++i) {
                    // The start of the stroke's run in row i: with size 8, 3 layers, i = 2 and j0
                    // = 5 it is (2 * 8 + 5) * 3 = 63. Each step in j then moves on by one cell, 3
                    // weights.
                    auto at = weights.begin() + static_cast<std::ptrdiff_t>(
                                                    (i * size + static_cast<std::size_t>(s.j0)) * count);
                    for (auto j = s.j0; j <= s.j1; ++j, at += static_cast<std::ptrdiff_t>(count))
                        std::copy(s.weights.begin(), s.weights.end(), at);
                }
            }
        });
}

// Returns null for a name that was not added, whether it is unknown or was refused. The asset may
// be of any kind, so callers cast it, as loadMaterials() does.
std::shared_ptr<Asset> AssetCatalogue::find(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

}  // namespace haulroad
