// Solid contacts as Box2D reports them during the step, the contacts held across a switch of body
// type, and the delivery of every collected event as hooks after the step.
#include <memory>

#include "platform/engine/Collider.h"
#include "platform/engine/PhysicsState.h"

namespace haulroad {
using namespace physics;

void PhysicsWorld::State::BeginContact(b2Contact* contact) {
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

/// Remembers the solid pairs this body overlaps now, so that switching its type (which makes
/// Box2D drop and later re-create their contacts) raises no collision.
void PhysicsWorld::State::holdContacts(BodyEntry& b) {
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

void PhysicsWorld::State::releaseHeldContacts() {
    std::erase_if(heldContacts, [&](const Pair& p) {
        auto a = byId.find(p.first), b = byId.find(p.second);
        if (a == byId.end() || b == byId.end() || !a->second->fixture || !b->second->fixture) return true;
        return !fixturesOverlap(*a->second->fixture, *b->second->fixture);
    });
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

}  // namespace haulroad
