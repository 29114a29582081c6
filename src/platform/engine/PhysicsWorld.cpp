#include "platform/engine/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RigidBody.h"

namespace haulroad {
namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kMinExtent = 0.01f;  // Box2D rejects degenerate shapes
constexpr float kShapeTolerance = 1e-4f;
constexpr float kPlaceMargin = 0.05f;

float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
bool sameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

/// The heading about world y in radians: the angle that turns +z onto the object's forward.
float yawOf(Quat q) {
    Vec3 f = q.rotate({0, 0, 1});
    if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
    Vec3 r = q.rotate({1, 0, 0});  // forward is vertical: the right vector still has the heading
    return std::atan2(-r.z, r.x);
}

b2Transform planeTransform(const SceneObject& o) {
    Vec3 p = o.position();
    return b2Transform(b2Vec2(finite(p.x), finite(p.z)), b2Rot(-finite(yawOf(o.rotation()))));
}

/// A collider's shape in its object's frame, scaled by the object's scale and made valid.
struct LocalShape {
    bool circle = false;
    b2Vec2 centre{0, 0};
    float hx = 0, hy = 0, radius = 0;
    std::string problem;  // what had to be corrected, empty when the collider was fine
};

LocalShape localShape(const Collider& c) {
    LocalShape s;
    Vec3 scale = c.object().lossyScale();
    float sx = std::fabs(finite(scale.x)), sz = std::fabs(finite(scale.z));
    s.centre = b2Vec2(finite(c.centre.x) * sx, finite(c.centre.z) * sz);
    auto extent = [&](float v, const char* what) {
        if (std::isfinite(v) && v >= kMinExtent) return v;
        s.problem = std::string("its ") + what + " " + std::to_string(v) + " is not a usable size";
        return kMinExtent;
    };
    s.circle = c.shape == Collider::Shape::Circle;
    if (s.circle) {
        s.radius = extent(std::fabs(c.radius) * std::max(sx, sz), "radius");
    } else {
        s.hx = extent(std::fabs(c.size.x) * sx * 0.5f, "half width");
        s.hy = extent(std::fabs(c.size.z) * sz * 0.5f, "half depth");
    }
    return s;
}

/// The shape placed by `xf` (relative to a body, or to the world); points into one of the two.
const b2Shape* placedShape(const LocalShape& s, const b2Transform& xf, b2PolygonShape& poly,
                           b2CircleShape& circle) {
    if (s.circle) {
        circle.m_p = b2Mul(xf, s.centre);
        circle.m_radius = s.radius;
        return &circle;
    }
    poly.SetAsBox(s.hx, s.hy, b2Mul(xf, s.centre), xf.q.GetAngle());
    return &poly;
}

/// What a fixture was built from; a fixture is rebuilt only when this changes.
struct ShapeKey {
    bool trigger = false, circle = false;
    float a = 0, b = 0;  // half extents or the radius
    b2Vec2 centre{0, 0};
    float angle = 0;

    bool near(const ShapeKey& o) const {
        auto close = [](float x, float y) { return std::fabs(x - y) <= kShapeTolerance; };
        float da = std::remainder(angle - o.angle, 2.0f * std::numbers::pi_v<float>);
        return trigger == o.trigger && circle == o.circle && close(a, o.a) && close(b, o.b) &&
               close(centre.x, o.centre.x) && close(centre.y, o.centre.y) && std::fabs(da) <= kShapeTolerance;
    }
};

b2AABB worldBounds(const Collider& c) {
    b2PolygonShape poly;
    b2CircleShape circle;
    b2AABB box;
    placedShape(localShape(c), planeTransform(c.object()), poly, circle)
        ->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    return box;
}

using Pair = std::pair<std::uint64_t, std::uint64_t>;
Pair ordered(std::uint64_t a, std::uint64_t b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

bool fixturesOverlap(const b2Fixture& a, const b2Fixture& b) {
    if (!b2TestOverlap(a.GetAABB(0), b.GetAABB(0))) return false;  // fat bounds: a cheap no
    return b2TestOverlap(a.GetShape(), 0, b.GetShape(), 0, a.GetBody()->GetTransform(),
                         b.GetBody()->GetTransform());
}

/// The object's first solid collider, else its first trigger volume.
Collider* mainCollider(const SceneObject& o) {
    auto all = o.components<Collider>();
    for (Collider* c : all) {
        if (!c->isTrigger) return c;
    }
    return all.empty() ? nullptr : all.front();
}

/// Moves the object in the plane by (dx, dz), keeping its height.
void shift(SceneObject& o, float dx, float dz) {
    Vec3 p = o.position();
    o.setPosition({p.x + dx, p.y, p.z + dz});
}
}  // namespace

struct PhysicsWorld::State : b2ContactListener {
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
        ShapeKey key;
    };
    enum class Kind { Entered, Exited, Collision };  // same order as ContactKind
    ContactObserver observer;
    struct Event {
        Kind kind;
        std::uint64_t idA, idB;
        std::weak_ptr<Component> a, b;
    };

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

    ColliderEntry* entry(b2Fixture* f) {
        auto it = byId.find(f->GetUserData().pointer);
        return it == byId.end() ? nullptr : it->second;
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;  // trigger volumes are tracked geometrically
        ColliderEntry* a = entry(fa);
        ColliderEntry* b = entry(fb);
        if (!a || !b) return;
        if (heldContacts.erase(ordered(a->id, b->id)) > 0) return;
        if (fa->GetBody()->GetType() != b2_dynamicBody && fb->GetBody()->GetType() != b2_dynamicBody) return;
        events.push_back({Kind::Collision, a->id, b->id, a->handle, b->handle});
    }

    void detachFixture(ColliderEntry& e) {
        if (!e.fixture) return;
        e.body->body->DestroyFixture(e.fixture);
        e.fixture = nullptr;
        e.body->colliders--;
        e.body->massDirty = true;
    }

    void dropCollider(ColliderEntry* e) {
        detachFixture(*e);
        std::erase_if(overlaps, [&](const Pair& p) { return p.first == e->id || p.second == e->id; });
        std::erase_if(heldContacts, [&](const Pair& p) { return p.first == e->id || p.second == e->id; });
        byId.erase(e->id);
        colliderOf.erase(e->collider);
        std::erase_if(colliders, [&](const auto& c) { return c.get() == e; });
    }

    void dropBody(BodyEntry* b) {
        std::vector<ColliderEntry*> on;
        for (auto& c : colliders) {
            if (c->body == b) on.push_back(c.get());
        }
        for (ColliderEntry* c : on) dropCollider(c);
        world.DestroyBody(b->body);
        bodyOf.erase(b->object);
        std::erase_if(bodies, [&](const auto& x) { return x.get() == b; });
    }

    /// Remembers the solid pairs this body overlaps now, so that switching its type (which makes
    /// Box2D drop and later re-create their contacts) raises no collision.
    void holdContacts(BodyEntry& b) {
        for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            ColliderEntry* mine = entry(f);
            if (!mine) continue;
            struct Query : b2QueryCallback {
                State* state;
                b2Fixture* self;
                ColliderEntry* mine;
                bool ReportFixture(b2Fixture* other) override {
                    if (other->IsSensor() || other->GetBody() == self->GetBody()) return true;
                    ColliderEntry* theirs = state->entry(other);
                    if (theirs && fixturesOverlap(*self, *other))
                        state->heldContacts.insert(ordered(mine->id, theirs->id));
                    return true;
                }
            } query;
            query.state = this;
            query.self = f;
            query.mine = mine;
            world.QueryAABB(&query, f->GetAABB(0));
        }
    }

    void dropStale();
    void fit(Engine& engine);
    void push(Engine& engine);
    void pull();
    void trackTriggers();

    void releaseHeldContacts() {
        std::erase_if(heldContacts, [&](const Pair& p) {
            auto a = byId.find(p.first), b = byId.find(p.second);
            if (a == byId.end() || b == byId.end() || !a->second->fixture || !b->second->fixture) return true;
            return !fixturesOverlap(*a->second->fixture, *b->second->fixture);
        });
    }
};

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

void PhysicsWorld::State::dropStale() {
    // Colliders and bodies that left the simulation without a forget (a disabled collider, say)
    // end their overlaps the same way: silently.
    std::vector<ColliderEntry*> stale;
    for (auto& c : colliders) {
        auto alive = c->handle.lock();
        if (!alive || alive->isDestroyed() || !alive->enabled() || !c->object->activeInHierarchy() ||
            !c->object->isLive() || c->body->handle.expired())
            stale.push_back(c.get());
    }
    for (auto* c : stale) dropCollider(c);
    std::vector<BodyEntry*> gone;
    for (auto& b : bodies) {
        auto alive = b->handle.lock();
        if (!alive || alive->isDestroyed()) gone.push_back(b.get());
    }
    for (auto* b : gone) dropBody(b);
}

// Creates or refits the fixture of every active collider on the body it belongs to now.
void PhysicsWorld::State::fit(Engine& engine) {
    ++stamp;
    std::erase_if(tracked, [&](const auto& t) {
        auto alive = t.second.lock();
        if (alive && !alive->isDestroyed()) return false;
        trackedSet.erase(t.first);
        return true;
    });
    for (std::size_t i = 0; i < tracked.size(); ++i) {
        auto held = tracked[i].second.lock();
        auto* c = static_cast<Collider*>(held.get());
        SceneObject& o = c->object();
        if (!c->enabled() || !o.activeInHierarchy() || !o.isLive()) continue;
        {
            SceneObject* owner = &o;
            RigidBody* rigid = nullptr;
            for (SceneObject* p = &o; p; p = p->parent()) {
                if ((rigid = p->component<RigidBody>())) {
                    owner = p;
                    break;
                }
            }
            BodyEntry* b = nullptr;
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
                bodyOf[owner] = b;
                bodies.push_back(std::move(made));
            }
            b->seen = stamp;
            if (rigid) {
                b->rigid = rigid->weak_from_this();
            } else {
                b->rigid.reset();
            }

            LocalShape shape = localShape(*c);
            b2Transform rel = b2MulT(planeTransform(*owner), planeTransform(o));
            ShapeKey key{c->isTrigger,
                         shape.circle,
                         shape.circle ? shape.radius : shape.hx,
                         shape.hy,
                         b2Mul(rel, shape.centre),
                         rel.q.GetAngle()};
            ColliderEntry* e = nullptr;
            if (auto it = colliderOf.find(c); it != colliderOf.end()) e = it->second;
            if (e && e->body == b && e->key.near(key)) continue;
            if (!e) {
                auto made = std::make_unique<ColliderEntry>();
                e = made.get();
                e->id = nextId++;
                e->collider = c;
                e->handle = c->weak_from_this();
                e->object = &o;
                colliderOf[c] = e;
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
            def.isSensor = c->isTrigger;
            def.density = c->isTrigger ? 0.0f : 1.0f;  // the body's mass is scaled to its RigidBody's
            def.friction = 0.3f;
            def.userData.pointer = static_cast<uintptr_t>(e->id);
            e->fixture = b->body->CreateFixture(&def);
            e->body = b;
            e->key = key;
            b->colliders++;
            b->massDirty = true;
        }
    }
    std::vector<BodyEntry*> empty;
    for (auto& b : bodies) {
        if (b->colliders <= 0 || b->seen != stamp) empty.push_back(b.get());
    }
    for (auto* b : empty) dropBody(b);
}

// Poses the logic set, and the rigid bodies' flags, velocities and forces, go to the simulation.
void PhysicsWorld::State::push(Engine& engine) {
    for (auto& b : bodies) {
        SceneObject& o = *b->object;
        auto rigidHandle = b->rigid.lock();
        auto* rigid = static_cast<RigidBody*>(rigidHandle.get());  // only RigidBody handles are stored
        b2BodyType type = !rigid ? b2_staticBody : rigid->isKinematic_ ? b2_kinematicBody : b2_dynamicBody;
        if (b->body->GetType() != type) {
            holdContacts(*b);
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
        if (!rigid) continue;
        if (b->body->IsFixedRotation() != rigid->freezeRotation_)
            b->body->SetFixedRotation(rigid->freezeRotation_);
        if (type == b2_dynamicBody && (b->massDirty || !sameFloat(b->appliedMass, rigid->mass_))) {
            float mass = rigid->mass_;
            if (!(std::isfinite(mass) && mass > 0)) {
                if (!sameFloat(b->loggedMass, mass)) {
                    engine.log("RigidBody on '" + o.name() + "' has mass " + std::to_string(mass) +
                               "; using 1.");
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
}

// The simulated poses and velocities come back; height, pitch and roll stay the logic's.
void PhysicsWorld::State::pull() {
    for (auto& b : bodies) {
        if (b->body->GetType() == b2_staticBody) continue;
        SceneObject& o = *b->object;
        b2Vec2 p = b->body->GetPosition();
        float angle = b->body->GetAngle();
        if (p.x != b->position.x || p.y != b->position.y) {
            o.setPosition({p.x, o.position().y, p.y});
        }
        if (angle != b->angle) {
            o.setRotation(Quat::angleAxis(-(angle - b->angle) * kRadToDeg, {0, 1, 0}) * o.rotation());
        }
        b->position = p;
        b->angle = angle;
        b->poseVersion = o.poseVersion();
        if (auto rigidHandle = b->rigid.lock()) {
            auto* rigid = static_cast<RigidBody*>(rigidHandle.get());
            b2Vec2 v = b->body->GetLinearVelocity();
            rigid->velocity_ = {v.x, rigid->velocity_.y, v.y};
            b->pulledVelocity = rigid->velocity_;
        }
    }
}

// Trigger overlaps, by geometry: whichever way the body moved, and whatever its type.
void PhysicsWorld::State::trackTriggers() {
    std::set<Pair> now;
    for (auto& t : colliders) {
        if (!t->collider->isTrigger) continue;
        for (auto& b : colliders) {
            if (b->body == t->body || b->body->body->GetType() == b2_staticBody) continue;
            if (!fixturesOverlap(*t->fixture, *b->fixture)) continue;
            // Two triggers that are both on rigid bodies meet once, not once from each side.
            bool mutual = b->collider->isTrigger && t->body->body->GetType() != b2_staticBody;
            now.insert(mutual ? ordered(t->id, b->id) : Pair{t->id, b->id});
        }
    }
    auto queue = [&](Kind kind, const Pair& p) {
        ColliderEntry* a = byId.at(p.first);
        ColliderEntry* b = byId.at(p.second);
        events.push_back({kind, p.first, p.second, a->handle, b->handle});
    };
    for (const Pair& p : now) {
        if (!overlaps.count(p)) queue(Kind::Entered, p);
    }
    for (const Pair& p : overlaps) {
        if (!now.count(p)) queue(Kind::Exited, p);
    }
    overlaps = std::move(now);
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

void PhysicsWorld::deliverEvents() {
    State& s = *state_;
    auto events = std::move(s.events);
    s.events.clear();
    // An event is dropped as soon as either side has left the simulation (a hook may deactivate or
    // destroy either object), and each hook runs only on a component that is live at that moment.
    auto deliver = [&](const State::Event& ev, std::uint64_t selfId,
                       const std::weak_ptr<Component>& selfHandle, std::uint64_t otherId,
                       const std::weak_ptr<Component>& otherHandle) {
        auto self = selfHandle.lock();
        if (!self || self->isDestroyed()) return;
        if (s.observer) {
            auto other = otherHandle.lock();
            if (!s.byId.count(selfId) || !s.byId.count(otherId) || !other || other->isDestroyed()) return;
            static constexpr ContactKind kKinds[] = {ContactKind::TriggerEntered, ContactKind::TriggerExited,
                                                     ContactKind::CollisionBegan};
            s.observer(kKinds[static_cast<int>(ev.kind)], static_cast<Collider&>(*self),
                       static_cast<Collider&>(*other));
        }
        auto components = self->object().allComponents();  // a hook may add components
        for (auto& c : components) {
            auto other = otherHandle.lock();
            if (!s.byId.count(selfId) || !s.byId.count(otherId) || !other || other->isDestroyed()) return;
            if (c->isDestroyed() || !c->isActiveAndEnabled() || !c->object().isLive()) continue;
            auto& collider = static_cast<Collider&>(*other);
            switch (ev.kind) {
                case State::Kind::Entered:
                    c->onTriggerEntered(collider);
                    break;
                case State::Kind::Exited:
                    c->onTriggerExited(collider);
                    break;
                case State::Kind::Collision:
                    c->onCollisionBegan(collider);
                    break;
            }
        }
    };
    for (const auto& ev : events) {
        deliver(ev, ev.idA, ev.a, ev.idB, ev.b);
        deliver(ev, ev.idB, ev.b, ev.idA, ev.a);
    }
}

bool PhysicsWorld::overlaps(const Collider& a, const Collider& b) const {
    b2PolygonShape polyA, polyB;
    b2CircleShape circleA, circleB;
    const b2Shape* sa = placedShape(localShape(a), planeTransform(a.object()), polyA, circleA);
    const b2Shape* sb = placedShape(localShape(b), planeTransform(b.object()), polyB, circleB);
    b2Transform id(b2Vec2(0, 0), b2Rot(0));
    return b2TestOverlap(sa, 0, sb, 0, id, id);
}

bool PhysicsWorld::placeInside(SceneObject& body, const Collider& trigger) {
    b2Vec2 target = b2Mul(planeTransform(trigger.object()), localShape(trigger).centre);
    Collider* own = mainCollider(body);
    b2Vec2 from = planeTransform(body).p;
    if (own) from = b2Mul(planeTransform(own->object()), localShape(*own).centre);
    shift(body, target.x - from.x, target.y - from.y);
    return own && overlaps(*own, trigger);
}

bool PhysicsWorld::placeOutside(SceneObject& body, const Collider& other) {
    auto own = body.components<Collider>();
    auto touching = [&] {
        return std::any_of(own.begin(), own.end(),
                           [&](Collider* c) { return c != &other && overlaps(*c, other); });
    };
    if (!touching()) return true;
    // Try each side of the volume and keep the first where the body touches no solid: leaving a
    // stand must not drive the truck into the wall beside the road.
    auto solids = engine_.findObjectsOfType<Collider>();
    std::erase_if(solids, [&](Collider* c) {
        return c->isTrigger || !c->enabled() || std::find(own.begin(), own.end(), c) != own.end();
    });
    auto free = [&] {
        return std::none_of(solids.begin(), solids.end(), [&](Collider* solid) {
            return std::any_of(own.begin(), own.end(), [&](Collider* c) { return overlaps(*c, *solid); });
        });
    };
    const b2AABB volume = worldBounds(other);
    b2AABB mine = worldBounds(*own.front());
    for (Collider* c : own) mine.Combine(worldBounds(*c));
    const b2Vec2 moves[] = {
        {volume.upperBound.x - mine.lowerBound.x + kPlaceMargin, 0},
        {volume.lowerBound.x - mine.upperBound.x - kPlaceMargin, 0},
        {0, volume.upperBound.y - mine.lowerBound.y + kPlaceMargin},
        {0, volume.lowerBound.y - mine.upperBound.y - kPlaceMargin},
    };
    for (const b2Vec2& m : moves) {
        shift(body, m.x, m.y);
        if (!touching() && free()) return true;
        shift(body, -m.x, -m.y);
    }
    shift(body, moves[0].x, moves[0].y);  // nowhere free: out on the +x side all the same
    return !touching();
}

bool PhysicsWorld::placeAgainst(SceneObject& body, const Collider& solid) {
    Collider* own = mainCollider(body);
    if (!own) return false;
    b2AABB target = worldBounds(solid);
    b2AABB mine = worldBounds(*own);
    shift(body, target.upperBound.x - kPlaceMargin - mine.lowerBound.x,
          target.GetCenter().y - mine.GetCenter().y);
    if (overlaps(*own, solid)) return true;
    // A turned shape need not reach its bounds' face at mid-depth: fall back to its centre.
    return placeInside(body, solid);
}

}  // namespace haulroad
