// The physics world in the ground plane (x, z). Contacts and trigger overlaps are collected during
// the step and delivered as hooks after it, so that no hook runs inside the physics world.
//
// A world point (x, y, z) is the plane point (x, z); y is kept as the logic set it. A turn of yaw
// degrees about the world y axis is the body angle -yaw (in radians): with that sign a shape's
// corners land in the plane exactly where the 3D transform puts them. Pitch and roll are kept.
//
// Bodies are created lazily at each step for active objects with enabled colliders: an object with
// a RigidBody (or the nearest ancestor with one) is dynamic or kinematic, any other collider's
// object is a static body. Trigger volumes are sensors that Box2D never reports; their overlaps with
// the colliders of rigid bodies are tested geometrically after every step (each body asks Box2D's
// broad phase for the volumes near it), so kinematic bodies are seen too and switching a body
// between kinematic and dynamic changes nothing. Hooks go to the
// objects that hold the two colliders. A disabled collider leaves the simulation as a deactivated
// object does: its overlaps end without events.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace haulroad {

/// A rectangle of the ground plane, in world x and z.
struct PlaneBounds {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

    float centreX() const { return (minX + maxX) * 0.5f; }
    float centreZ() const { return (minZ + maxZ) * 0.5f; }
    /// The smallest rectangle holding both.
    PlaneBounds combined(const PlaneBounds& o) const {
        return {std::min(minX, o.minX), std::min(minZ, o.minZ), std::max(maxX, o.maxX),
                std::max(maxZ, o.maxZ)};
    }
};

class Engine;
class SceneObject;
class Collider;

class PhysicsWorld {
  public:
    enum class ContactKind { TriggerEntered, TriggerExited, CollisionBegan };
    /// Told of every hook delivery, before the components of `self` hear it: tools (the scenario
    /// runner, an inspector) see each contact even when a hook then switches an object off.
    using ContactObserver =
        std::function<void(ContactKind kind, const Collider& self, const Collider& other)>;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `seconds` (usually 1/60): poses the logic set go to the simulation first,
    /// the simulated poses and velocities come back after it.
    void step(float seconds);
    /// Runs the trigger and collision hooks collected by the last step, on the live components of
    /// both objects, each given the other's collider.
    void deliverEvents();
    /// The object left the simulation (deactivated or destroyed): its overlaps end without events.
    void forget(SceneObject& object);

    /// Whether the two colliders' shapes overlap (touching counts) where their objects stand now.
    bool overlaps(const Collider& a, const Collider& b) const;
    /// The smallest axis-aligned rectangle of the plane that holds the collider's shape where its
    /// object stands now (Box2D's small skin around boxes included).
    PlaneBounds bounds(const Collider& collider) const;

    void setContactObserver(ContactObserver observer);
    /// A collider was enabled in a loaded scene: the steps take it into the simulation from now on.
    void track(Collider& collider);
    /// A collider was disabled, deactivated or destroyed: it leaves the simulation at once, and its
    /// overlaps end without events.
    void untrack(Collider& collider);
    /// A live collider's shape, size, centre or kind was set: the next step refits it.
    void colliderChanged(Collider& collider);
    /// The object, which holds live colliders, moved, turned or was scaled (itself or through a
    /// parent): the next step looks at its colliders. A step looks at no other collider unless the
    /// structure changed.
    void objectMoved(SceneObject& object);
    /// The object is being destroyed: it is no longer looked at.
    void objectGone(SceneObject& object);
    /// Components were added or removed, or an object was reparented: the next step looks again for
    /// the rigid body that each collider belongs to.
    void structureChanged() { ++structure_; }

    /// How many bodies and colliders the simulation holds (after the last step).
    int bodyCount() const;
    int colliderCount() const;
    /// How many colliders the last step looked at to fit the simulation to the scene: a count of
    /// work, which a level that stands still keeps at its moving colliders.
    std::size_t collidersFitted() const;

  private:
    struct State;
    Engine& engine_;
    std::unique_ptr<State> state_;
    std::uint64_t structure_ = 0;
};

}  // namespace haulroad
