// Draws a SceneDrawList with OpenGL 3.3 core: lit, shaded primitives in their colour with a
// pattern for their texture (water ripples, direction chevrons) moved by the texture offset, and
// each terrain as ground coloured by its splat map (the cells' colours as a texture on a coarse
// grid, which software OpenGL draws far faster than a fine mesh). Needs a current context.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "present/Mat4.h"
#include "present/PrimitiveGeometry.h"
#include "present/SceneDrawList.h"

namespace haulroad {
class Terrain;
class TerrainData;
}  // namespace haulroad

namespace haulroad::present {

/// The ground colour of each splat layer: summer grass, winter snow, bare earth, rock. A layer
/// beyond these repeats them.
Vec3 splatLayerColor(int layer);
/// The ground colour of a cell: its layers' colours weighted by their weights (layer 0 where every
/// weight is 0 or none is finite).
Vec3 splatCellColor(const float* weights, int layers);
/// The pattern a texture's name asks for: 0 none, 1 ripples (water), 2 chevrons (arrow), 3 tiles.
int texturePattern(const std::string& textureName);

class GlSceneRenderer {
  public:
    /// Texels on a side of a terrain's colour texture at most; larger splat maps are sampled down.
    static constexpr int kTerrainTexels = 512;
    /// Grid cells on a side of the ground mesh (a few, so the fog follows the distance).
    static constexpr int kTerrainCells = 8;

    GlSceneRenderer() = default;
    ~GlSceneRenderer();
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    /// Compiles the shaders and uploads the primitives. Returns what failed, or an empty string.
    std::string start();
    /// Where the image of each texture name is (the catalogue's [textures]); textures without a
    /// file are drawn with their name's pattern instead.
    void setTextureFiles(std::map<std::string, std::filesystem::path> files) {
        textureFiles_ = std::move(files);
    }
    /// Clears the viewport and draws the list. Returns the number of draw calls made.
    int draw(const SceneDrawList& list, int width, int height);

    /// The view and projection of the last draw (for tests of what lands where on screen).
    const Mat4& viewProjection() const { return viewProjection_; }

  private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct TerrainMesh {
        unsigned texture = 0;        // the cells' colours
        Ref<Terrain> owner;          // tells a new map at a freed one's address apart
        std::int64_t revision = -1;  // of the weights last uploaded
    };
    Mesh upload(const Geometry& g);
    void release(Mesh& m);
    void refreshTerrain(const TerrainData& data, TerrainMesh& t);
    void drawTerrains(const SceneDrawList& list, int& calls);

    /// The GL texture of a name, loaded on first use; 0 when it has no readable file.
    unsigned texture(const std::string& name);

    std::map<std::string, std::filesystem::path> textureFiles_;
    std::map<std::string, unsigned> textures_;
    unsigned program_ = 0;
    int uModel_ = -1, uViewProj_ = -1, uColor_ = -1, uAlpha_ = -1, uPattern_ = -1, uOffset_ = -1,
        uScale_ = -1, uUseVertexColor_ = -1, uUseTexture_ = -1, uTexture_ = -1;
    Mesh box_, cylinder_, plane_;
    Mesh ground_;
    std::map<const TerrainData*, TerrainMesh> terrains_;
    Mat4 viewProjection_;
};

}  // namespace haulroad::present
