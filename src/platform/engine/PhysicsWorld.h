// The physics world in the ground plane (x, z). Contacts and trigger overlaps are collected during
// the step and delivered as hooks after it, so that no hook runs inside the physics world.
#pragma once

namespace haulroad {

class Engine;
class SceneObject;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `seconds` (usually 1/60).
    void step(float seconds);
    /// Runs the trigger and collision hooks collected by the last step.
    void deliverEvents();
    /// The object left the simulation (deactivated or destroyed): its overlaps end without events.
    void forget(SceneObject& object);

private:
    Engine& engine_;
};

}  // namespace haulroad
