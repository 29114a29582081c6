// Draws a SceneDrawList with OpenGL 3.3 core: lit, shaded primitives and models in their colour
// with a pattern for their texture (water ripples, direction chevrons) moved by the texture
// offset; each terrain as ground coloured by its splat map (the cells' colours as a texture on a
// coarse grid, which software OpenGL draws far faster than a fine mesh), cut away over sunken
// models (ponds) with the stencil; soft shadows; a sky with the season's fog; and falling snow in
// winter; a splash where the truck went into the water. Needs a current context.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "present/Mat4.h"
#include "present/PrimitiveGeometry.h"
#include "present/SceneDrawList.h"
#include "present/ViewVolume.h"
#include "present/WorldLook.h"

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
/// The ground of a colour map (`width` x `height` texels of 3 bytes, row by row, rows along z) as
/// quads of one colour each over the unit square (x and z from -0.5 to 0.5), facing +y: the map is cut
/// wherever a column or a row differs from the one before it, and at least every `span` texels so
/// that the fog has vertices to follow. Empty when it would take more than `maxCuts` cuts along
/// either side (a map that changes everywhere is better drawn as a texture).
Geometry groundPatches(const std::vector<unsigned char>& rgb, int width, int height, int span, int maxCuts);
/// How strong a shadow this far from the eye (metres along the ground) is drawn, from 1 near to 0
/// (not drawn) far off.
float shadowFade(float distance);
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
    /// The skies and snow to draw with (kept by the caller; null: the built-in summer sky).
    void setLook(const WorldLook* look) { look_ = look; }
    /// Clears the viewport and draws the list. `seconds` moves the snow. Returns the number of draw
    /// calls made: what lies outside the view, or beyond the fog's end, is not drawn.
    int draw(const SceneDrawList& list, int width, int height, double seconds = 0);
    /// The models built so far (one a name and footprint).
    std::size_t modelMeshes() const { return models_.size(); }

    /// The view and projection of the last draw (for tests of what lands where on screen).
    const Mat4& viewProjection() const { return viewProjection_; }

  private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        Vec3 centre;  // of a ball around every vertex, in the mesh's own frame
        float radius = 0;
    };
    /// The surface program of each kind: plain, textured, then one a pattern (texturePattern + 1).
    static constexpr int kSurfaces = 5, kTextured = 1;
    struct SurfaceProgram {
        unsigned id = 0;
        int uModel = -1, uViewProj = -1, uColor = -1, uAlpha = -1, uOffset = -1, uScale = -1, uTexture = -1,
            uSnow = -1, uFog = -1, uFogColor = -1;
    };
    /// Cuts along a side of the ground beyond which it is drawn as a texture.
    static constexpr int kMaxGroundCuts = 96;
    struct TerrainMesh {
        Mesh patches;                // the ground as quads of one colour (see groundPatches), or
        unsigned texture = 0;        // the cells' colours where they change too often for that
        Ref<Terrain> owner;          // tells a new map at a freed one's address apart
        std::int64_t revision = -1;  // of the weights last uploaded
    };
    Mesh upload(const Geometry& g);
    const Mesh& modelMesh(const DrawItem& item);
    void drawItem(const DrawItem& item, int& calls);
    /// Makes the surface program `kind` current (a no-op when it is) and returns it.
    const SurfaceProgram& useSurface(int kind);
    /// What a surface program is given for one draw; every field is set, so nothing is left over
    /// from the draw before.
    struct SurfaceParams {
        const Mat4& model;
        Vec3 color{1, 1, 1};
        float alpha = 1;
        float snow = 0;  // the share of the upward faces under snow
        Vec2 offset{};   // of the pattern or texture
        Vec2 scale{1, 1};
    };
    static void setSurface(const SurfaceProgram& p, const SurfaceParams& s);
    void drawShadows(const SceneDrawList& list, int& calls);
    void drawSky(const SkyLook& sky, int& calls);
    void drawSnow(const SceneDrawList& list, double seconds, int& calls);
    void drawSplash(const SceneDrawList& list, int& calls);
    void release(Mesh& m);
    void refreshTerrain(const TerrainData& data, TerrainMesh& t);
    void drawTerrains(const SceneDrawList& list, int& calls);

    /// The GL texture of a name, loaded on first use; 0 when it has no readable file.
    unsigned texture(const std::string& name);

    std::map<std::string, std::filesystem::path> textureFiles_;
    std::map<std::string, unsigned> textures_;
    const WorldLook* look_ = nullptr;
    SurfaceProgram surfaces_[kSurfaces];
    int currentSurface_ = -1;  // of the program in use; -1 after another program was used
    unsigned skyProgram_ = 0, snowProgram_ = 0, shadowProgram_ = 0;
    int uShadowModel_ = -1, uShadowViewProj_ = -1, uShadowStrength_ = -1, uShadowFog_ = -1;
    unsigned splashProgram_ = 0;
    int uSplashViewProj_ = -1, uSplashOrigin_ = -1, uSplashAge_ = -1, uSplashSize_ = -1, uSplashAlpha_ = -1;
    int uSkyHorizon_ = -1, uSkyZenith_ = -1, uSkyLine_ = -1;
    int uSnowViewProj_ = -1, uSnowEye_ = -1, uSnowTime_ = -1, uSnowRange_ = -1, uSnowSize_ = -1;
    Mesh box_, cylinder_, plane_;
    Mesh ground_;
    Mesh sky_;  // one triangle over the whole screen
    Mesh shadow_;
    Mesh flakes_;
    Mesh droplets_;
    int flakeCount_ = 0;
    std::map<std::string, Mesh> models_;
    static constexpr std::size_t kMaxModelMeshes = 256;
    float snowCover_ = 0, horizonLine_ = 0;
    Vec2 fog_;  // where the fog of the draw in progress starts and ends, metres of view depth
    int viewportHeight_ = 0;
    std::map<const TerrainData*, TerrainMesh> terrains_;
    Mat4 viewProjection_;
    ViewVolume volume_{Mat4{}, 0};  // of the draw in progress
};

}  // namespace haulroad::present
