// The physics world's public calls, the order of a step, and collider and body entries coming and
// going. The rest of the world is split by concept; PhysicsState.h lists the files.
#include "platform/engine/PhysicsWorld.h"

#include <cmath>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsState.h"

namespace haulroad {
using namespace physics;

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {}
PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(state_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(state_->colliders.size());
}

void PhysicsWorld::forget(SceneObject& object) {
    State& s = *state_;
    std::vector<State::ColliderEntry*> own;
    for (auto& c : s.colliders) {
        if (c->object == &object) own.push_back(c.get());
    }
    for (auto* c : own) s.dropCollider(c);
    if (auto it = s.bodyOf.find(&object); it != s.bodyOf.end()) s.dropBody(it->second);
}

void PhysicsWorld::step(float seconds) {
    State& s = *state_;
    s.dropStale();
    s.fit(engine_);
    s.push(engine_);
    if (seconds > 0 && std::isfinite(seconds)) s.world.Step(seconds, 8, 3);
    s.pull();
    s.trackTriggers();
    s.releaseHeldContacts();
}

void PhysicsWorld::track(const Collider& collider) {
    State& s = *state_;
    if (s.trackedSet.insert(&collider).second) {
        s.tracked.emplace_back(&collider, std::const_pointer_cast<Component>(collider.shared_from_this()));
    }
}

void PhysicsWorld::setContactObserver(ContactObserver observer) {
    state_->observer = std::move(observer);
}

bool PhysicsWorld::overlaps(const Collider& a, const Collider& b) const {
    b2PolygonShape polyA, polyB;
    b2CircleShape circleA, circleB;
    const b2Shape* sa = placedShape(localShape(a), planeTransform(a.object()), polyA, circleA);
    const b2Shape* sb = placedShape(localShape(b), planeTransform(b.object()), polyB, circleB);
    b2Transform id(b2Vec2(0, 0), b2Rot(0));
    return b2TestOverlap(sa, 0, sb, 0, id, id);
}

PlaneBounds PhysicsWorld::bounds(const Collider& c) const {
    const b2AABB box = worldBounds(c);
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y};
}

PhysicsWorld::State::ColliderEntry* PhysicsWorld::State::entry(b2Fixture* f) {
    auto it = byId.find(f->GetUserData().pointer);
    return it == byId.end() ? nullptr : it->second;
}

void PhysicsWorld::State::detachFixture(ColliderEntry& e) {
    if (!e.fixture) return;
    e.body->body->DestroyFixture(e.fixture);
    e.fixture = nullptr;
    e.body->colliders--;
    e.body->massDirty = true;
}

void PhysicsWorld::State::dropCollider(ColliderEntry* e) {
    detachFixture(*e);
    std::erase_if(overlaps, [&](const Pair& p) { return p.first == e->id || p.second == e->id; });
    std::erase_if(heldContacts, [&](const Pair& p) { return p.first == e->id || p.second == e->id; });
    byId.erase(e->id);
    colliderOf.erase(e->collider);
    std::erase_if(colliders, [&](const auto& c) { return c.get() == e; });
}

void PhysicsWorld::State::dropBody(BodyEntry* b) {
    std::vector<ColliderEntry*> on;
    for (auto& c : colliders) {
        if (c->body == b) on.push_back(c.get());
    }
    for (ColliderEntry* c : on) dropCollider(c);
    world.DestroyBody(b->body);
    bodyOf.erase(b->object);
    std::erase_if(bodies, [&](const auto& x) { return x.get() == b; });
}

}  // namespace haulroad
