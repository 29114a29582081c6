// What the desktop renderer draws this frame, read from the scene without touching any graphics
// library: one item per renderer (and, where content gives no renderer, one per collider, so that
// walls, ponds and stands are never invisible), the terrains, and the view. Kept apart from the
// OpenGL code so that tests can check what a scene would show.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Renderer.h"
#include "present/Mat4.h"

namespace haulroad {
class Engine;
class SceneObject;
class Terrain;
}  // namespace haulroad

namespace haulroad::present {

struct DrawItem {
    Renderer::Shape shape = Renderer::Shape::Box;
    Mat4 model;  // unit primitive (centred, extent 1) to world
    Vec3 color{1, 1, 1};
    float alpha = 1;      // below 1 for trigger volumes drawn without a renderer
    std::string texture;  // main texture name, empty for none
    Vec2 textureOffset;
    const SceneObject* object = nullptr;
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
    /// Objects tagged "Player" get a chase view this far behind and above, looking ahead of them.
    static constexpr float kChaseDistance = 11, kChaseHeight = 5.5f, kChaseLookAhead = 4;

    /// Everything active in the engine's scene and persistent set, parents before children.
    void collect(const Engine& engine);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<TerrainItem>& terrains() const { return terrains_; }
    const ViewSetup& view() const { return view_; }

    /// The colour a collider without a renderer is shown in: solid walls, water, finish, the
    /// truck, other trigger volumes.
    static Vec3 colliderColor(const SceneObject& object, bool isTrigger);

  private:
    void visit(const SceneObject& o);
    void chooseView(const Engine& engine);

    std::vector<DrawItem> items_;
    std::vector<TerrainItem> terrains_;
    ViewSetup view_;
};

}  // namespace haulroad::present
