// Trigger overlaps, tested after each step, whatever moved the body and whatever its type.
#include <set>

#include "platform/engine/PhysicsState.h"

namespace haulroad {
using namespace physics;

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

}  // namespace haulroad
