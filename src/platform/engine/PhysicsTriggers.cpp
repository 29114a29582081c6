// Trigger overlaps, tested after each step, whatever moved the body and whatever its type.
#include <cstring>
#include <set>

#include "platform/engine/PhysicsState.h"

namespace haulroad {
using namespace physics;

namespace {
bool sameBox(const b2AABB& a, const b2AABB& b) {
    return std::memcmp(&a, &b, sizeof(b2AABB)) == 0;
}
}  // namespace

// Trigger overlaps, by geometry: whichever way the body moved, and whatever its type. Only bodies
// that can move look for volumes, each through Box2D's broad phase around its own colliders, so
// the cost follows the bodies and what is near them, not the size of the level.
void PhysicsWorld::State::trackTriggers() {
    // Whatever moved a trigger this step (the simulation, a pose the logic set), its proxy follows.
    // Moving a proxy to the box it was last moved to leaves the tree as it is, so a trigger whose
    // box is unchanged (bit for bit) is skipped.
    for (ColliderEntry* t : sensors) {
        const b2AABB& box = t->fixture->GetAABB(0);
        if (sameBox(box, t->sensorBox)) continue;
        t->sensorBox = box;
        sensorTree.MoveProxy(t->sensorProxy, box, b2Vec2(0, 0));
    }
    std::set<Pair> now;
    struct Query {
        State* state;
        ColliderEntry* mover;
        std::set<Pair>* now;
        bool QueryCallback(int proxy) {
            auto* t = static_cast<ColliderEntry*>(state->sensorTree.GetUserData(proxy));
            if (t->fixture->GetBody() == mover->fixture->GetBody()) return true;
            if (!fixturesOverlap(*t->fixture, *mover->fixture)) return true;
            // Two triggers that are both on rigid bodies meet once, not once from each side.
            bool mutual = mover->collider->isTrigger() && t->body->body->GetType() != b2_staticBody;
            now->insert(mutual ? ordered(t->id, mover->id) : Pair{t->id, mover->id});
            return true;
        }
    } query;
    query.state = this;
    query.now = &now;
    for (BodyEntry* b : movingBodies()) {
        for (ColliderEntry* m : b->fixtures) {
            query.mover = m;
            sensorTree.Query(&query, m->fixture->GetAABB(0));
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

}  // namespace haulroad
