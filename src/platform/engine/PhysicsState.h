// The physics world's state behind PhysicsWorld, split by concept over its files:
//   PhysicsWorld.cpp     the public calls, the step's order, and entries coming and going
//   PhysicsSync.cpp      bodies and fixtures fitted to the scene; poses and velocities both ways
//   PhysicsTriggers.cpp  trigger overlaps, tested after each step
//   PhysicsContacts.cpp  solid contacts reported by Box2D, and every hook delivered after the step
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/PhysicsShapes.h"
#include "platform/engine/PhysicsWorld.h"

namespace haulroad {

struct PhysicsWorld::State : b2ContactListener {
    using Pair = physics::Pair;

    struct BodyEntry {
        SceneObject* object = nullptr;
        std::weak_ptr<SceneObject> handle;
        b2Body* body = nullptr;
        std::weak_ptr<Component> rigid;  // empty for a static body
        std::uint64_t poseVersion = 0;
        b2Vec2 position{0, 0};  // the pose last exchanged with the scene object
        float angle = 0;
        Vec3 pulledVelocity{};  // the velocity last written into the RigidBody
        bool massDirty = true;
        float appliedMass = 0;
        float loggedMass = 1;
        int colliders = 0;
        std::uint64_t seen = 0;
    };
    struct ColliderEntry {
        std::uint64_t id = 0;
        Collider* collider = nullptr;
        std::weak_ptr<Component> handle;
        SceneObject* object = nullptr;
        BodyEntry* body = nullptr;
        b2Fixture* fixture = nullptr;
        physics::ShapeKey key;
    };
    enum class Kind { Entered, Exited, Collision };  // same order as ContactKind
    struct Event {
        Kind kind;
        std::uint64_t idA, idB;
        std::weak_ptr<Component> a, b;
    };

    ContactObserver observer;
    b2World world{b2Vec2(0, 0)};
    std::vector<std::unique_ptr<BodyEntry>> bodies;  // in creation order, so runs repeat exactly
    std::unordered_map<const SceneObject*, BodyEntry*> bodyOf;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::unordered_map<const Collider*, ColliderEntry*> colliderOf;
    std::unordered_map<std::uint64_t, ColliderEntry*> byId;
    std::set<Pair> overlaps;      // (trigger, body) collider ids overlapping after the last step
    std::set<Pair> heldContacts;  // solid pairs touching when a body switched type: no new began
    std::vector<Event> events;
    std::uint64_t nextId = 1;
    std::uint64_t stamp = 0;
    // Every collider that has been enabled in a loaded scene, in that order; the step walks these
    // rather than the whole scene tree.
    std::vector<std::pair<const Collider*, std::weak_ptr<Component>>> tracked;
    std::unordered_set<const Collider*> trackedSet;

    State() { world.SetContactListener(this); }

    // Entries (PhysicsWorld.cpp).
    ColliderEntry* entry(b2Fixture* f);
    void detachFixture(ColliderEntry& e);
    void dropCollider(ColliderEntry* e);
    void dropBody(BodyEntry* b);

    // Sync (PhysicsSync.cpp).
    void dropStale();
    void fit(Engine& engine);
    void push(Engine& engine);
    void pull();

    // Triggers (PhysicsTriggers.cpp).
    void trackTriggers();

    // Contacts (PhysicsContacts.cpp).
    void BeginContact(b2Contact* contact) override;
    void holdContacts(BodyEntry& b);
    void releaseHeldContacts();
};

}  // namespace haulroad
