// Bodies and fixtures fitted to the scene before each step, and poses, velocities and forces
// exchanged with the scene objects around it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PhysicsState.h"
#include "platform/engine/RigidBody.h"

namespace haulroad {
using namespace physics;

// Creates or refits the fixture of every live collider that may have changed since the last
// step: each one whose values were set, whose object (or a parent) moved or was scaled, or that
// joined the simulation. Most of a level never moves, so a step looks at the few that did, in the
// order they became live, as a walk over them all would. When the structure changed (components
// came or went, an object was reparented) each collider's body is looked for again: every live
// collider is fitted then.
void PhysicsWorld::State::fit(Engine& engine, std::uint64_t structure) {
    ++stamp;
    fitted = 0;
    if (structure != fittedStructure) {
        fitAll(engine, structure);
        return;
    }
    static const TypeInfo& colliderType = typeOf<Collider>();
    for (SceneObject* o : movedObjects) {
        o->physicsMoved_ = false;
        if (o->trackedColliders_ <= 0) continue;
        for (const auto& comp : o->allComponents()) {
            if (&comp->type() != &colliderType) continue;  // Collider is final
            auto& c = static_cast<Collider&>(*comp);
            if (c.trackSlot_ != Collider::kUntracked) queue(c);
        }
    }
    movedObjects.clear();
    if (dirty.empty() && !bodyEmptied) return;
    std::sort(dirty.begin(), dirty.end(),
              [](const Collider* a, const Collider* b) { return a->trackSlot_ < b->trackSlot_; });
    bool allLive = true;
    for (Collider* c : dirty) {
        c->fitQueued_ = false;
        if (!fitSlot(engine, structure, tracked[c->trackSlot_])) allLive = false;
    }
    dirty.clear();
    // A collider that is tracked but not live (its scene on its way out) leaves its body unseen:
    // only a walk over every collider tells which bodies no live collider reaches any more.
    if (!allLive) {
        fitAll(engine, structure);
        return;
    }
    if (bodyEmptied) dropUnreached(false);
}

void PhysicsWorld::State::fitAll(Engine& engine, std::uint64_t structure) {
    for (SceneObject* o : movedObjects) o->physicsMoved_ = false;
    movedObjects.clear();
    for (Collider* c : dirty) c->fitQueued_ = false;
    dirty.clear();
    seenBodies = 0;
    for (Tracked& slot : tracked) {
        if (slot.collider) fitSlot(engine, structure, slot);
    }
    // When every body still standing was reached and none lost a fixture, the walk would find
    // nothing: a level's many bodies are not visited again.
    dropUnreached(seenBodies != liveBodies);
    fittedStructure = structure;
}

// A body is dropped when it lost its last fixture or, after a walk over every live collider
// (`unreached`), when none of them reached it.
void PhysicsWorld::State::dropUnreached(bool unreached) {
    if (unreached || bodyEmptied) {
        std::vector<BodyEntry*> empty;
        for (auto& b : bodies) {
            if (!b->dropped && (b->colliders <= 0 || (unreached && b->seen != stamp)))
                empty.push_back(b.get());
        }
        for (auto* b : empty) dropBody(b);
    }
    bodyEmptied = false;
}

void PhysicsWorld::State::see(BodyEntry& b) {
    if (b.seen == stamp) return;
    b.seen = stamp;
    ++seenBodies;
}

// Fits one live collider's fixture; false when the collider is not live (disabled, or its scene
// not loaded), which leaves it as it is.
bool PhysicsWorld::State::fitSlot(Engine& engine, std::uint64_t structure, Tracked& slot) {
    Collider* c = slot.collider;
    SceneObject& o = c->object();
    if (!c->enabled() || !o.isLive()) return false;
    ++fitted;
    const ColliderValues values{c->shape(), c->size(), c->centre(), c->radius(), c->isTrigger()};
    ColliderEntry* e = slot.entry;
    // With the structure unchanged the collider still belongs to the same body.
    const bool sameOwner = e && e->structure == structure;
    if (sameOwner && e->values == values) {
        SceneObject& owner = *e->body->object;
        // A collider on the body's own object keeps its shape however that object moves or
        // turns; only the scale can change it.
        if ((e->objectVersion == o.poseVersion() && e->ownerVersion == owner.poseVersion()) ||
            (&owner == &o && o.lossyScale() == e->scale)) {
            e->objectVersion = o.poseVersion();
            e->ownerVersion = owner.poseVersion();
            see(*e->body);
            noteMoved(*e->body);
            return true;
        }
    }
    {
        SceneObject* owner = &o;
        BodyEntry* b = nullptr;
        if (sameOwner) {
            b = e->body;
            owner = b->object;
        } else {
            RigidBody* rigid = nullptr;
            for (SceneObject* p = &o; p; p = p->parent()) {
                if ((rigid = p->component<RigidBody>())) {
                    owner = p;
                    break;
                }
            }
            if (auto it = bodyOf.find(owner); it != bodyOf.end()) {
                b = it->second;
            } else {
                auto made = std::make_unique<BodyEntry>();
                b = made.get();
                b->object = owner;
                b->handle = owner->weak_from_this();
                b2Transform xf = planeTransform(*owner);
                b2BodyDef def;
                def.type = !rigid ? b2_staticBody : rigid->isKinematic() ? b2_kinematicBody : b2_dynamicBody;
                def.position = xf.p;
                def.angle = xf.q.GetAngle();
                def.allowSleep = false;  // a sleeping body would miss a static box teleported onto it
                b->body = world.CreateBody(&def);
                b->poseVersion = owner->poseVersion();
                b->position = xf.p;
                b->angle = def.angle;
                b->order = nextBodyOrder++;
                bodyOf[owner] = b;
                bodies.push_back(std::move(made));
                ++liveBodies;
                movingStale = true;
            }
            if (rigid) {
                b->rigid = rigid->weak_from_this();
                b->rigidBody = rigid;
            } else {
                b->rigid.reset();
                b->rigidBody = nullptr;
            }
        }
        see(*b);
        noteMoved(*b);

        LocalShape shape = localShape(*c);
        b2Transform rel = b2MulT(planeTransform(*owner), planeTransform(o));
        ShapeKey key{
            c->isTrigger(),           shape.circle,    shape.circle ? shape.radius : shape.hx, shape.hy,
            b2Mul(rel, shape.centre), rel.q.GetAngle()};
        auto fittedTo = [&] {
            e->values = values;
            e->scale = o.lossyScale();
            e->objectVersion = o.poseVersion();
            e->ownerVersion = owner->poseVersion();
            e->structure = structure;
        };
        if (e && e->body == b && e->key.near(key)) {
            fittedTo();
            return true;
        }
        if (!e) {
            auto made = std::make_unique<ColliderEntry>();
            e = made.get();
            e->id = nextId++;
            e->collider = c;
            e->handle = c->weak_from_this();
            e->object = &o;
            colliderOf[c] = e;
            slot.entry = e;
            byId[e->id] = e;
            colliders.push_back(std::move(made));
        } else {
            detachFixture(*e);
        }
        if (!shape.problem.empty()) {
            engine.log("Collider on '" + o.name() + "': " + shape.problem + "; using " +
                       std::to_string(kMinExtent) + ".");
        }
        b2PolygonShape poly;
        b2CircleShape circle;
        b2FixtureDef def;
        def.shape = placedShape(shape, rel, poly, circle);
        def.isSensor = c->isTrigger();
        def.density = c->isTrigger() ? 0.0f : 1.0f;  // the body's mass is scaled to its RigidBody's
        def.friction = 0.3f;
        def.userData.pointer = static_cast<uintptr_t>(e->id);
        e->fixture = b->body->CreateFixture(&def);
        if (c->isTrigger()) {
            e->sensorBox = e->fixture->GetAABB(0);
            e->sensorProxy = sensorTree.CreateProxy(e->sensorBox, e);
            sensors.push_back(e);
        }
        e->body = b;
        e->key = key;
        fittedTo();
        b->fixtures.push_back(e);
        b->colliders++;
        b->massDirty = true;
    }
    return true;
}

const std::vector<PhysicsWorld::State::BodyEntry*>& PhysicsWorld::State::movingBodies() {
    if (movingStale) {
        moving.clear();
        for (auto& b : bodies) {
            if (!b->dropped && b->body->GetType() != b2_staticBody) moving.push_back(b.get());
        }
        movingStale = false;
    }
    return moving;
}

// Poses the logic set, and the rigid bodies' flags, velocities and forces, go to the simulation,
// body after body in creation order.
void PhysicsWorld::State::push(Engine& engine, std::uint64_t structure) {
    if (structure != pushedStructure) {  // a body may have gained or lost its RigidBody
        for (auto& b : bodies) {
            if (!b->dropped) pushBody(engine, *b);
        }
        pushedStructure = structure;
    } else if (movedStatic.empty()) {
        for (BodyEntry* b : movingBodies()) pushBody(engine, *b);
    } else {
        std::vector<BodyEntry*> due = movingBodies();
        due.insert(due.end(), movedStatic.begin(), movedStatic.end());
        std::sort(due.begin(), due.end(),
                  [](const BodyEntry* a, const BodyEntry* b) { return a->order < b->order; });
        for (BodyEntry* b : due) {
            if (!b->dropped) pushBody(engine, *b);
        }
    }
    movedStatic.clear();
}

void PhysicsWorld::State::pushBody(Engine& engine, BodyEntry& body) {
    BodyEntry* b = &body;
    SceneObject& o = *b->object;
    RigidBody* rigid = rigidOf(*b);
    b2BodyType type = !rigid ? b2_staticBody : rigid->isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
    if (b->body->GetType() != type) {
        holdContacts(*b);
        if ((b->body->GetType() == b2_staticBody) != (type == b2_staticBody)) movingStale = true;
        b->body->SetType(type);
        if (type == b2_kinematicBody) {  // the RigidBody reads the zero back after the step
            b->body->SetLinearVelocity(b2Vec2(0, 0));
            b->body->SetAngularVelocity(0);
        }
        b->massDirty = true;
    }
    if (o.poseVersion() != b->poseVersion) {
        b2Transform xf = planeTransform(o);
        b->body->SetTransform(xf.p, xf.q.GetAngle());
        b->poseVersion = o.poseVersion();
        b->position = xf.p;
        b->angle = xf.q.GetAngle();
    }
    if (!rigid) return;
    if (b->body->IsFixedRotation() != rigid->freezeRotation_)
        b->body->SetFixedRotation(rigid->freezeRotation_);
    if (type == b2_dynamicBody && (b->massDirty || !sameFloat(b->appliedMass, rigid->mass_))) {
        float mass = rigid->mass_;
        if (!(std::isfinite(mass) && mass > 0)) {
            if (!sameFloat(b->loggedMass, mass)) {
                engine.log("RigidBody on '" + o.name() + "' has mass " + std::to_string(mass) + "; using 1.");
            }
            b->loggedMass = mass;
            mass = 1;
        }
        b->body->ResetMassData();
        b2MassData md;
        b->body->GetMassData(&md);
        if (md.mass > 0) {
            md.I *= mass / md.mass;
            md.mass = mass;
            b->body->SetMassData(&md);
        }
        b->appliedMass = rigid->mass_;
        b->massDirty = false;
    }
    if (!(rigid->velocity_ == b->pulledVelocity)) {
        b->body->SetLinearVelocity(b2Vec2(finite(rigid->velocity_.x), finite(rigid->velocity_.z)));
        b->pulledVelocity = rigid->velocity_;
    }
    Vec3 f = rigid->pendingForce_;
    rigid->pendingForce_ = {};
    if (f.x != 0 || f.z != 0) b->body->ApplyForceToCenter(b2Vec2(finite(f.x), finite(f.z)), true);
}

// The simulated poses and velocities come back; height, pitch and roll stay the logic's.
void PhysicsWorld::State::pull() {
    for (BodyEntry* b : movingBodies()) {
        SceneObject& o = *b->object;
        b2Vec2 p = b->body->GetPosition();
        float angle = b->body->GetAngle();
        const bool moved = p.x != b->position.x || p.y != b->position.y;
        const bool turned = angle != b->angle;
        // A body that moved and turned (the usual case) takes both in one change of its subtree.
        if (moved && turned) {
            o.setPose({p.x, o.position().y, p.y},
                      Quat::angleAxis(-(angle - b->angle) * kRadToDeg, {0, 1, 0}) * o.rotation());
        } else if (moved) {
            o.setPosition({p.x, o.position().y, p.y});
        } else if (turned) {
            o.setRotation(Quat::angleAxis(-(angle - b->angle) * kRadToDeg, {0, 1, 0}) * o.rotation());
        }
        b->position = p;
        b->angle = angle;
        b->poseVersion = o.poseVersion();
        if (RigidBody* rigid = rigidOf(*b)) {
            b2Vec2 v = b->body->GetLinearVelocity();
            rigid->velocity_ = {v.x, rigid->velocity_.y, v.y};
            b->pulledVelocity = rigid->velocity_;
        }
    }
}

}  // namespace haulroad
