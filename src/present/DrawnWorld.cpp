/*
 * Works out on the CPU where the objects of a draw list land on screen, without drawing anything
 * or changing the list. Each object's vertices go through its model matrix to give world heights,
 * then through the view-projection matrix to give a pixel box.
 */
#include "present/DrawnWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "present/ModelLibrary.h"
#include "present/PrimitiveGeometry.h"

namespace haulroad::present {
namespace {

// Closer to the eye than this (clip-space w, metres) a point counts as behind it.
constexpr float kNearest = 0.3f;

// The shapes are built once, on first use, and live until the program ends, so the returned
// reference stays valid.
const Geometry& primitive(const DrawItem& item) {
    static const Geometry box = unitBox(), cylinder = unitCylinder(20), plane = unitPlane();
    switch (item.shape) {
        case Renderer::Shape::Cylinder:
            return cylinder;
        case Renderer::Shape::Plane:
            return plane;
        case Renderer::Shape::Box:
            break;
    }
    return box;
}

}  // namespace

DrawnWorld describeDrawnWorld(const SceneDrawList& list, const Mat4& viewProjection, int width, int height) {
    DrawnWorld world;
    for (const TerrainItem& t : list.terrains()) world.ground.push_back(t.model.at(1, 3));
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (const DrawItem& item : list.items()) {
        if (!item.object) continue;
        DrawnModel d;
        d.model = item.modelName;
        d.name = item.object->name();
        d.texture = item.texture;
        // Held in a named local so that `g` can refer to it through the loop below.
        const Geometry built = item.modelName.empty()
                                   ? Geometry{}
                                   : ModelLibrary::build(item.modelName, item.footprint).geometry;
        const Geometry& g = item.modelName.empty() ? primitive(item) : built;
        // Starts inside out, so a model with no vertices, or one wholly off screen, fails the size
        // test at the end and gets no box.
        float x0 = w, y0 = h, x1 = 0, y1 = 0;
        bool first = true, behind = false;
        for (const Vertex& v : g.vertices) {
            const Vec3 p = item.model.transformPoint(v.position);
            // Heights are taken before the eye test, so vertices behind the eye still count.
            d.top = first ? p.y : std::max(d.top, p.y);
            if (v.paint > 0.5f) d.paintTop = d.paintTop ? std::max(*d.paintTop, p.y) : p.y;
            first = false;
            // Dividing by a w near or below zero would throw the point far off or mirror it, so
            // one such vertex costs the object its whole box.
            if (viewProjection.clipW(p) < kNearest) {
                behind = true;
                continue;
            }
            const Vec3 ndc = viewProjection.transformPoint(p);
            // Maps -1..1 to pixels and turns y over: in a 1280 x 720 window, (0, 1) becomes (640,
            // 0), the middle of the top edge.
            const float sx = (ndc.x + 1) / 2 * w, sy = (1 - ndc.y) / 2 * h;
            x0 = std::min(x0, sx);
            x1 = std::max(x1, sx);
            y0 = std::min(y0, sy);
            y1 = std::max(y1, sy);
        }
        x0 = std::max(x0, 0.0f);
        y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, w);
        y1 = std::min(y1, h);
        if (!behind && x1 > x0 && y1 > y0) d.rect = UiRect::Box{x0, y0, x1 - x0, y1 - y0};
        world.models.push_back(std::move(d));
    }
    return world;
}

}  // namespace haulroad::present
