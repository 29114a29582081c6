// What the desktop renderer draws this frame, read from the scene without touching any graphics
// library: one item per renderer (and, where content gives no renderer, one per collider, so that
// walls, ponds and stands are never invisible), drawn as the model content names (on the renderer,
// or through the world look), the props along the barriers, the soft shadows under what stands on
// the ground, the terrains, the season and the view. Kept apart from the OpenGL code so that tests
// can check what a scene would show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "present/Mat4.h"

namespace haulroad {
class Engine;
class PoseHistory;
class SceneObject;
class Terrain;
class TerrainData;
}  // namespace haulroad

namespace haulroad::present {

struct WorldLook;

struct DrawItem {
    Renderer::Shape shape = Renderer::Shape::Box;
    Mat4 model;  // unit primitive (centred, extent 1) to world
    Vec3 color{1, 1, 1};
    float alpha = 1;      // below 1 for trigger volumes drawn without a renderer
    std::string texture;  // main texture name, empty for none
    Vec2 textureOffset;
    const SceneObject* object = nullptr;  // null for props, which belong to no object
    /// A model of the model library, drawn with `model` as its frame (no unit primitive then); the
    /// footprint (x and z, metres) it was built to when it covers ground.
    std::string modelName;
    Vec3 footprint;
    bool sunken = false;  // lies below the ground (a pond): the ground is cut away over it
    bool snow = false;    // takes snow on its upward faces in winter
};

/// A soft dark patch on the ground under something that stands on it.
struct ShadowItem {
    Vec3 centre;      // on the ground
    Vec2 halfExtent;  // metres, along the caster's x and z
    float yawDegrees = 0;
};

/// The splash where the truck went into the water: thrown-up droplets and foam on the water.
struct SplashItem {
    Vec3 at;        // on the water's surface where the truck entered
    float age = 0;  // seconds of game time since
};

struct TerrainItem {
    Terrain* terrain = nullptr;
    Mat4 model;  // the unit square (x and z from -0.5 to 0.5) to world: from the object's position,
                 // one metre a cell along +x and +z, times the object's scale
};

struct ViewSetup {
    Vec3 eye{0, 10, -10};
    Vec3 target{0, 0, 0};
    float fieldOfView = 60;  // degrees, vertical
    bool fromSceneCamera = false;
};

class SceneDrawList {
  public:
    /// Without a main camera the first object drawn as a truck gets a chase view this far behind
    /// and above, looking ahead of it.
    static constexpr float kChaseDistance = 11, kChaseHeight = 5.5f, kChaseLookAhead = 4;
    /// The model that the chase view follows.
    static constexpr const char* kChasedModel = "truck";
    /// How long a splash lasts, seconds of game time; how far below the ground the water lies.
    static constexpr float kSplashSeconds = 1.6f, kWaterDepth = 0.44f;

    /// The look of what content gives no model (kept by the caller; null: plain shapes only).
    void setLook(const WorldLook* look) { look_ = look; }

    /// Everything active in the engine's scene and persistent set, parents before children.
    void collect(const Engine& engine);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<ShadowItem>& shadows() const { return shadows_; }
    const std::vector<TerrainItem>& terrains() const { return terrains_; }
    const ViewSetup& view() const { return view_; }
    /// The splash of the truck's last entry into water (the game state view's moment), while it lasts.
    const std::optional<SplashItem>& splash() const { return splash_; }
    /// How far the ground is under snow, from 0 (summer) to 1 (winter): the share of the terrains'
    /// snow layer (layer 1).
    float snowCover() const { return snowCover_; }

    /// The colour a collider without a renderer or a look is shown in: solid ones and trigger
    /// volumes each have one.
    static Vec3 colliderColor(bool isTrigger);

  private:
    void visit(const SceneObject& o);
    void addModel(DrawItem item, const SceneObject& o, Vec3 size, Vec3 centre);
    void placeProps();
    void measureSeason();
    void chooseView(const Engine& engine);
    void followSplash(const Engine& engine);

    const WorldLook* look_ = nullptr;
    const PoseHistory* poses_ = nullptr;  // the engine's, for the collect under way
    std::vector<DrawItem> items_;
    std::vector<ShadowItem> shadows_;
    std::vector<TerrainItem> terrains_;
    ViewSetup view_;
    std::optional<SplashItem> splash_;
    std::int64_t splashFrame_ = -1;  // the entry it is of
    double splashStart_ = 0;         // game time of that entry
    const SceneObject* chased_ = nullptr;
    float snowCover_ = 0;
    // The snow share is read from the map only when it changes.
    const TerrainData* seasonData_ = nullptr;
    std::int64_t seasonRevision_ = -1;
};

}  // namespace haulroad::present
