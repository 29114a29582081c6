#include "platform/engine/PhysicsWorld.h"

namespace haulroad {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
void PhysicsWorld::deliverEvents() {}
void PhysicsWorld::forget(SceneObject&) {}

}  // namespace haulroad
