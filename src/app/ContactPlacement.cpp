// Placement for the runner's contact steps.
#include "app/ContactPlacement.h"

#include <algorithm>
#include <vector>

#include "platform/engine/PhysicsWorld.h"

namespace haulroad::app {
namespace {
constexpr float kPlaceMargin = 0.05f;  // how far clear of (or into) the other shape a body goes

/// The object's first solid collider, else its first trigger volume.
Collider* mainCollider(const SceneObject& o) {
    auto all = o.components<Collider>();
    for (Collider* c : all) {
        if (!c->isTrigger()) return c;
    }
    return all.empty() ? nullptr : all.front();
}

/// Moves the object in the plane by (dx, dz), keeping its height.
void shift(SceneObject& o, float dx, float dz) {
    Vec3 p = o.position();
    o.setPosition({p.x + dx, p.y, p.z + dz});
}
}  // namespace

bool ContactPlacement::placeInside(Engine& engine, SceneObject& body, const Collider& trigger) {
    const PhysicsWorld& physics = engine.physics();
    // A box or circle is symmetric about its centre, so the centre of its bounds is its own.
    const PlaneBounds target = physics.bounds(trigger);
    Collider* own = mainCollider(body);
    Vec3 p = body.position();
    float fromX = p.x, fromZ = p.z;
    if (own) {
        const PlaneBounds mine = physics.bounds(*own);
        fromX = mine.centreX();
        fromZ = mine.centreZ();
    }
    shift(body, target.centreX() - fromX, target.centreZ() - fromZ);
    return own && physics.overlaps(*own, trigger);
}

bool ContactPlacement::placeOutside(Engine& engine, SceneObject& body, const Collider& other) {
    const PhysicsWorld& physics = engine.physics();
    auto own = body.components<Collider>();
    auto touching = [&] {
        return std::any_of(own.begin(), own.end(),
                           [&](Collider* c) { return c != &other && physics.overlaps(*c, other); });
    };
    if (!touching()) return true;
    // Try each side of the volume and keep the first where the body touches no solid: leaving a
    // stand must not drive the truck into the wall beside the road.
    auto solids = engine.findObjectsOfType<Collider>();
    std::erase_if(solids, [&](Collider* c) {
        return c->isTrigger() || !c->enabled() || std::find(own.begin(), own.end(), c) != own.end();
    });
    auto free = [&] {
        return std::none_of(solids.begin(), solids.end(), [&](Collider* solid) {
            return std::any_of(own.begin(), own.end(),
                               [&](Collider* c) { return physics.overlaps(*c, *solid); });
        });
    };
    const PlaneBounds volume = physics.bounds(other);
    PlaneBounds mine = physics.bounds(*own.front());
    for (Collider* c : own) mine = mine.combined(physics.bounds(*c));
    const float moves[][2] = {
        {volume.maxX - mine.minX + kPlaceMargin, 0},
        {volume.minX - mine.maxX - kPlaceMargin, 0},
        {0, volume.maxZ - mine.minZ + kPlaceMargin},
        {0, volume.minZ - mine.maxZ - kPlaceMargin},
    };
    for (const auto& m : moves) {
        shift(body, m[0], m[1]);
        if (!touching() && free()) return true;
        shift(body, -m[0], -m[1]);
    }
    shift(body, moves[0][0], moves[0][1]);  // nowhere free: out on the +x side all the same
    return !touching();
}

bool ContactPlacement::placeAgainst(Engine& engine, SceneObject& body, const Collider& solid) {
    const PhysicsWorld& physics = engine.physics();
    Collider* own = mainCollider(body);
    if (!own) return false;
    const PlaneBounds target = physics.bounds(solid);
    const PlaneBounds mine = physics.bounds(*own);
    shift(body, target.maxX - kPlaceMargin - mine.minX, target.centreZ() - mine.centreZ());
    if (physics.overlaps(*own, solid)) return true;
    // A turned shape need not reach its bounds' face at mid-depth: fall back to its centre.
    return placeInside(engine, body, solid);
}

}  // namespace haulroad::app
