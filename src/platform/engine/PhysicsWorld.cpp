// The physics world's public calls, the order of a step, and collider and body entries coming and
// going. The rest of the world is split by concept; PhysicsState.h lists the files.
#include "platform/engine/PhysicsWorld.h"

#include <cmath>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsState.h"

// Box2D 2.4 reads the clock several times in every step to fill a profile that nothing here
// reads (b2World::GetProfile). These do-nothing timers stand in for its own: the program exports
// them (see CMakeLists.txt), so the library's calls bind here and the clock is never read.
#if defined(__linux__) || defined(__APPLE__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
#else  // elsewhere (the browser among them) Box2D's timer keeps no clock fields
b2Timer::b2Timer() = default;
#endif
void b2Timer::Reset() {}
// Each duration the library asks for comes out as 0, so its step profile holds only zeros.
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace haulroad {
using namespace physics;

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), state_(std::make_unique<State>()) {}
// Defaulted here, not in the header, because unique_ptr needs the complete State to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Counts the map, not the `bodies` list, where a dropped entry lingers until the next sweep.
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(state_->bodyOf.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(state_->colliderOf.size());
}

void PhysicsWorld::forget(SceneObject& object) {
    State& s = *state_;
    for (Collider* c : object.components<Collider>()) {
        if (auto it = s.colliderOf.find(c); it != s.colliderOf.end()) s.dropCollider(it->second);
    }
    // A body found here also takes along colliders still attached to it from other objects, such
    // as children.
    if (auto it = s.bodyOf.find(&object); it != s.bodyOf.end()) s.dropBody(it->second);
}

void PhysicsWorld::step(float seconds) {
    State& s = *state_;
    // Sweeping comes first, so the passes below see no dropped entries and no holes in `tracked`.
    s.sweep();
    s.fit(engine_, structure_);
    s.push(engine_, structure_);
    // With zero, negative or non-finite time nothing is simulated, yet poses are still pushed and
    // trigger overlaps still tested. 8 and 3 are Box2D's velocity and position iterations.
    if (seconds > 0 && std::isfinite(seconds)) s.world.Step(seconds, 8, 3);
    s.pull();
    s.trackTriggers();
    s.releaseHeldContacts();
}

void PhysicsWorld::track(Collider& collider) {
    State& s = *state_;
    if (collider.trackSlot_ != Collider::kUntracked) return;
    collider.trackSlot_ = s.tracked.size();
    auto it = s.colliderOf.find(&collider);
    // The collider may already have an entry in the simulation; the slot then links to it at once.
    s.tracked.push_back({&collider, it == s.colliderOf.end() ? nullptr : it->second});
    ++collider.object().trackedColliders_;
    s.queue(collider);
}

void PhysicsWorld::untrack(Collider& collider) {
    State& s = *state_;
    if (collider.trackSlot_ != Collider::kUntracked) {
        // The slot is blanked, not erased, because other colliders hold their index into this
        // list; sweep closes the hole.
        s.tracked[collider.trackSlot_] = {nullptr, nullptr};
        collider.trackSlot_ = Collider::kUntracked;
        ++s.trackedHoles;
        --collider.object().trackedColliders_;
        // The queue holds raw pointers, so a collider that leaves must not stay in it.
        if (collider.fitQueued_) {
            std::erase(s.dirty, &collider);
            collider.fitQueued_ = false;
        }
    }
    if (auto it = s.colliderOf.find(&collider); it != s.colliderOf.end()) s.dropCollider(it->second);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    if (collider.trackSlot_ != Collider::kUntracked) state_->queue(collider);
}

void PhysicsWorld::objectMoved(SceneObject& object) {
    // The flag keeps an object in the list once, however often it moves between steps.
    if (object.physicsMoved_) return;
    object.physicsMoved_ = true;
    state_->movedObjects.push_back(&object);
}

void PhysicsWorld::objectGone(SceneObject& object) {
    if (!object.physicsMoved_) return;
    std::erase(state_->movedObjects, &object);
    object.physicsMoved_ = false;
}

std::size_t PhysicsWorld::collidersFitted() const {
    return state_->fitted;
}

void PhysicsWorld::setContactObserver(ContactObserver observer) {
    state_->observer = std::move(observer);
}

bool PhysicsWorld::overlaps(const Collider& a, const Collider& b) const {
    b2PolygonShape polyA, polyB;
    b2CircleShape circleA, circleB;
    const b2Shape* sa = placedShape(localShape(a), planeTransform(a.object()), polyA, circleA);
    const b2Shape* sb = placedShape(localShape(b), planeTransform(b.object()), polyB, circleB);
    // The shapes are already placed in the plane, so both are tested under the identity transform.
    b2Transform id(b2Vec2(0, 0), b2Rot(0));
    return b2TestOverlap(sa, 0, sb, 0, id, id);
}

PlaneBounds PhysicsWorld::bounds(const Collider& c) const {
    const b2AABB box = worldBounds(c);
    // The plane's second axis is world z, so Box2D's y values fill minZ and maxZ.
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y};
}

PhysicsWorld::State::ColliderEntry* PhysicsWorld::State::entry(b2Fixture* f) {
    // Fixtures carry an id rather than a pointer, so one whose entry is gone gives nullptr.
    auto it = byId.find(f->GetUserData().pointer);
    return it == byId.end() ? nullptr : it->second;
}

void PhysicsWorld::State::detachFixture(ColliderEntry& e) {
    if (!e.fixture) return;
    // A proxy of -1 means the collider is not in the trigger tree. The proxy and the `sensors`
    // element go together, since trackTriggers moves the proxy of each element.
    if (e.sensorProxy >= 0) {
        sensorTree.DestroyProxy(e.sensorProxy);
        e.sensorProxy = -1;
        std::erase(sensors, &e);
    }
    e.body->body->DestroyFixture(e.fixture);
    e.fixture = nullptr;
    // An emptied body is only flagged here, not destroyed.
    if (--e.body->colliders <= 0) bodyEmptied = true;
    e.body->massDirty = true;
    std::erase(e.body->fixtures, &e);
}

void PhysicsWorld::State::dropCollider(ColliderEntry* e) {
    detachFixture(*e);
    // Pairs naming this id must go before the id does: trackTriggers would otherwise queue an exit
    // for them, and its byId.at would throw.
    std::erase_if(overlaps, [&](const Pair& p) { return p.first == e->id || p.second == e->id; });
    std::erase_if(heldContacts, [&](const Pair& p) { return p.first == e->id || p.second == e->id; });
    byId.erase(e->id);
    colliderOf.erase(e->collider);
    if (e->collider->trackSlot_ != Collider::kUntracked) tracked[e->collider->trackSlot_].entry = nullptr;
    // The entry is only marked, so pointers to it stay valid until sweep frees it.
    e->dropped = true;
    anyDropped = true;
}

void PhysicsWorld::State::dropBody(BodyEntry* b) {
    auto on = b->fixtures;  // dropping edits the list
    for (ColliderEntry* c : on) dropCollider(c);
    // The colliders go first, because DestroyBody frees any fixtures left and their entries would
    // keep dangling pointers.
    world.DestroyBody(b->body);
    b->body = nullptr;
    bodyOf.erase(b->object);
    b->dropped = true;
    --liveBodies;
    anyDropped = true;
    movingStale = true;
}

void PhysicsWorld::State::sweep() {
    if (trackedHoles > 0) {
        std::erase_if(tracked, [](const Tracked& t) { return !t.collider; });
        // Closing holes shifts later elements, so slots are renumbered: with slot 1 blank out of 0
        // to 2, the collider at 2 moves to 1.
        for (std::size_t i = 0; i < tracked.size(); ++i) tracked[i].collider->trackSlot_ = i;
        trackedHoles = 0;
    }
    if (!anyDropped) return;
    std::erase_if(colliders, [](const auto& c) { return c->dropped; });
    std::erase_if(bodies, [](const auto& b) { return b->dropped; });
    anyDropped = false;
}

}  // namespace haulroad
