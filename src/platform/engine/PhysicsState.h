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
#include <utility>
#include <vector>

#include "platform/engine/PhysicsShapes.h"
#include "platform/engine/PhysicsWorld.h"

namespace haulroad {

class RigidBody;

struct PhysicsWorld::State : b2ContactListener {
    using Pair = physics::Pair;

    struct ColliderEntry;
    struct BodyEntry {
        SceneObject* object = nullptr;
        std::weak_ptr<SceneObject> handle;
        b2Body* body = nullptr;
        std::weak_ptr<Component> rigid;  // empty for a static body
        RigidBody* rigidBody = nullptr;  // rigid's target, read only while rigid has not expired
        std::uint64_t poseVersion = 0;
        b2Vec2 position{0, 0};  // the pose last exchanged with the scene object
        float angle = 0;
        Vec3 pulledVelocity{};  // the velocity last written into the RigidBody
        bool massDirty = true;
        float appliedMass = 0;
        float loggedMass = 1;
        int colliders = 0;
        std::uint64_t seen = 0;
        std::vector<ColliderEntry*> fixtures;  // the entries whose fixture is on this body
        bool dropped = false;                  // gone; the entry is freed at the next step
        std::uint64_t order = 0;               // creation order
        std::uint64_t movedAt = 0;             // the step that queued this static body for its push
    };
    /// The collider's own values that its fixture was built from.
    struct ColliderValues {
        Collider::Shape shape;
        Vec3 size, centre;
        float radius;
        bool trigger;
        bool operator==(const ColliderValues&) const = default;
    };
    struct ColliderEntry {
        std::uint64_t id = 0;
        Collider* collider = nullptr;
        std::weak_ptr<Component> handle;
        SceneObject* object = nullptr;
        BodyEntry* body = nullptr;
        b2Fixture* fixture = nullptr;
        physics::ShapeKey key;
        // What the fixture was last fitted to: when none of these changed, the step skips it.
        ColliderValues values{};
        Vec3 scale{};  // the object's world scale
        std::uint64_t objectVersion = 0, ownerVersion = 0, structure = 0;
        int sensorProxy = -1;  // a trigger's place in sensorTree
        b2AABB sensorBox{};    // the fixture's box that the proxy was last moved to
        bool dropped = false;  // gone; the entry is freed at the next step
    };
    enum class Kind { Entered, Exited, Collision };  // same order as ContactKind
    struct Event {
        Kind kind;
        std::uint64_t idA, idB;
        std::weak_ptr<Component> a, b;
    };

    ContactObserver observer;
    b2World world{b2Vec2(0, 0)};
    // Both in creation order, so runs repeat exactly. A dropped entry stays (marked) until the
    // next step sweeps them all at once, so that unloading a scene costs no more than loading it.
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::unordered_map<const SceneObject*, BodyEntry*> bodyOf;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::unordered_map<const Collider*, ColliderEntry*> colliderOf;
    std::unordered_map<std::uint64_t, ColliderEntry*> byId;
    std::set<Pair> overlaps;      // (trigger, body) collider ids overlapping after the last step
    std::set<Pair> heldContacts;  // solid pairs touching when a body switched type: no new began
    std::vector<Event> events;
    // The trigger volumes alone, for the overlap queries: a level's many solid colliders are not
    // in it, so a query's cost follows the number of triggers. Each proxy's box is kept around
    // its fixture's before the queries run.
    b2DynamicTree sensorTree;
    std::vector<ColliderEntry*> sensors;
    std::uint64_t nextId = 1;
    std::uint64_t nextBodyOrder = 1;
    // The bodies that can move (kinematic or dynamic), in creation order: what push, pull and the
    // trigger queries walk, so that a level's static bodies cost nothing there. Rebuilt when a body
    // comes, goes or turns static or back. A static body is pushed only in the step its object
    // moved (fit queues it), or in a step after the structure changed, when every body is.
    std::vector<BodyEntry*> moving;
    bool movingStale = true;
    std::vector<BodyEntry*> movedStatic;
    std::uint64_t pushedStructure = ~std::uint64_t{0};
    std::uint64_t stamp = 0;
    bool anyDropped = false;
    std::size_t liveBodies = 0;  // bodies not dropped
    bool bodyEmptied = false;    // a body lost its last fixture since the last fitting
    // Every live collider (enabled, on an active object of a loaded scene), in the order they
    // became live; a full fitting walks these rather than the whole scene tree. A collider leaves
    // when it is disabled, deactivated or destroyed (its slot is emptied and swept at the next
    // step). Each slot keeps the collider's entry (null until its first fitting), so the step looks
    // nothing up; each collider knows its slot (Collider::trackSlot_).
    struct Tracked {
        Collider* collider;
        ColliderEntry* entry;
    };
    std::vector<Tracked> tracked;
    std::size_t trackedHoles = 0;
    // What the next fitting looks at: colliders that were set or became live, and objects holding
    // live colliders that moved (each flagged while it is queued, so it is queued once).
    std::vector<Collider*> dirty;
    std::vector<SceneObject*> movedObjects;
    std::uint64_t fittedStructure = ~std::uint64_t{0};  // the structure of the last full fitting
    std::size_t fitted = 0;                             // colliders the last fitting looked at
    std::size_t seenBodies = 0;  // distinct bodies reached from a live collider in this fitting

    State() { world.SetContactListener(this); }

    // Entries (PhysicsWorld.cpp).
    ColliderEntry* entry(b2Fixture* f);
    void detachFixture(ColliderEntry& e);
    void dropCollider(ColliderEntry* e);
    void dropBody(BodyEntry* b);

    void sweep();

    // Sync (PhysicsSync.cpp).
    void fit(Engine& engine, std::uint64_t structure);
    void fitAll(Engine& engine, std::uint64_t structure);
    bool fitSlot(Engine& engine, std::uint64_t structure, Tracked& slot);
    void see(BodyEntry& b);
    void dropUnreached(bool unreached);
    void queue(Collider& c) {
        if (c.fitQueued_) return;
        c.fitQueued_ = true;
        dirty.push_back(&c);
    }
    void push(Engine& engine, std::uint64_t structure);
    void pushBody(Engine& engine, BodyEntry& b);
    const std::vector<BodyEntry*>& movingBodies();
    /// Queues a static body whose object moved since its pose was last exchanged.
    void noteMoved(BodyEntry& b) {
        if (b.poseVersion != b.object->poseVersion() && b.movedAt != stamp &&
            b.body->GetType() == b2_staticBody) {
            b.movedAt = stamp;
            movedStatic.push_back(&b);
        }
    }
    void pull();
    /// The body's RigidBody while it exists. The step runs on the engine's one thread, so the
    /// handle is checked, not locked.
    static RigidBody* rigidOf(const BodyEntry& b) { return b.rigid.expired() ? nullptr : b.rigidBody; }

    // Triggers (PhysicsTriggers.cpp).
    void trackTriggers();

    // Contacts (PhysicsContacts.cpp).
    void BeginContact(b2Contact* contact) override;
    void holdContacts(BodyEntry& b);
    void releaseHeldContacts();
};

}  // namespace haulroad
