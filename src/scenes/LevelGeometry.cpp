// Reading a level's ground plan out of its scene definition.
#include "scenes/LevelGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/GameNames.h"
#include "core/LevelLayout.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
namespace {

// Gives the first component of that type, or null. Entries whose `type` is null are passed over.
// The pointer leads into `o`, so it is good only as long as the scene definition stays in place.
const ComponentDef* componentOf(const ObjectDef& o, const char* type) {
    for (const auto& c : o.components) {
        if (c.type && c.type->name == type) return &c;
    }
    return nullptr;
}

const ValueDef* fieldOf(const ComponentDef& c, const char* name) {
    for (const auto& f : c.fields) {
        if (f.name == name) return &f.value;
    }
    return nullptr;
}

// `fallback` stands in for a field that is absent, is no literal, or does not read as T, so
// callers cannot tell an unset value from one of the wrong kind.
template <class T>
T literalOr(const ComponentDef& c, const char* name, T fallback) {
    const ValueDef* v = fieldOf(c, name);
    if (!v || v->kind != ValueDef::Kind::Literal) return fallback;
    if (const T* t = v->literal.as<T>()) return *t;
    return fallback;
}

// The pose of object `i` in the frame of `root`, composed as the engine composes transforms.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

// Collects the parents from `i` upwards, then composes them from the top down, since each local
// position is expressed in its parent's frame. `root`'s own transform is left out, which makes the
// result relative to it; `i == root` gives the identity pose.
Pose poseOf(const SceneDef& scene, int i, int root) {
    std::vector<int> chain;
    for (int k = i; k >= 0 && k != root; k = scene.objects[static_cast<std::size_t>(k)].parent)
        chain.push_back(k);
    Pose p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const ObjectDef& o = scene.objects[static_cast<std::size_t>(*it)];
        const Vec3 local = o.position.value_or(Vec3{});
        // Position goes first: it needs the parent's rotation and scale, which the next two lines
        // replace with this object's. With a parent at x 10 and scale 2, a child at local x 1
        // lands at 12.
        p.position = p.position + p.rotation.rotate(local * p.scale);
        p.rotation = p.rotation * Quat::fromEuler(o.euler.value_or(Vec3{}));
        p.scale = p.scale * o.scale.value_or(Vec3{1, 1, 1});
    }
    return p;
}

// The forward axis flattened onto the ground: 0 faces +z, and a quarter turn towards +x gives
// pi/2.
float headingOf(Quat q) {
    const Vec3 f = q.rotate({0, 0, 1});
    return std::atan2(f.x, f.z);
}

bool isTrigger(const ComponentDef& collider) {
    return literalOr<bool>(collider, "isTrigger", false);
}

// Drops the height: a Vec2 here holds the level's x and z, so `half.y` is an extent along z.
// Scales are taken absolute, so a mirrored object still has positive extents. A circle stays round
// under uneven scale by using the larger one: radius 0.5 at scales 1 and 3 becomes 1.5.
Footprint footprintOf(const SceneDef& scene, int i, int root, const ComponentDef& collider) {
    const Pose p = poseOf(scene, i, root);
    Footprint f;
    f.object = i;
    const Vec3 centre = p.position + p.rotation.rotate(literalOr<Vec3>(collider, "centre", Vec3{}) * p.scale);
    f.centre = {centre.x, centre.z};
    f.yaw = headingOf(p.rotation);
    if (literalOr<std::int32_t>(collider, "shape", 0) == 1) {
        f.circle = true;
        f.radius =
            literalOr<float>(collider, "radius", 0.5f) * std::max(std::fabs(p.scale.x), std::fabs(p.scale.z));
    } else {
        const Vec3 size = literalOr<Vec3>(collider, "size", Vec3{1, 1, 1});
        f.half = {std::fabs(size.x * p.scale.x) / 2, std::fabs(size.z * p.scale.z) / 2};
    }
    return f;
}

}  // namespace

bool Footprint::contains(Vec2 p) const {
    const Vec2 d = p - centre;
    if (circle) return d.length() <= radius;
    // Into the box's own frame: its z along the heading `yaw` (measured from +z towards +x).
    const float c = std::cos(yaw), s = std::sin(yaw);
    // At yaw pi/2 an offset of (3, 0) becomes lx 0, lz 3: what lies towards +x is then along the
    // box's length. Points exactly on the edge count as inside.
    const float lx = d.x * c - d.y * s;
    const float lz = d.x * s + d.y * c;
    return std::fabs(lx) <= half.x && std::fabs(lz) <= half.y;
}

const char* MissionPoint::what() const {
    switch (kind) {
        case Kind::PickupStand:
            return "the pick-up stand";
        case Kind::DeliveryStand:
            return "the delivery stand";
        case Kind::Finish:
            return "the finish";
        case Kind::CargoPickup:
            return "the cargo pick-up";
        case Kind::EndPoint:
            return "the end point";
    }
    return "a mission point";
}

Vec2 levelPosition(const SceneDef& scene, int i, int root, float* yaw) {
    const Pose p = poseOf(scene, i, root);
    if (yaw) *yaw = headingOf(p.rotation);
    return {p.position.x, p.position.z};
}

// `level` must be a valid index, as it is used unchecked. Whatever the scene lacks keeps its
// default, so callers test `layout`, `hasRoad()` and `points` before relying on them.
LevelGeometry LevelGeometry::of(const SceneDef& scene, int level) {
    LevelGeometry g;
    g.level = level;
    const ObjectDef& root = scene.objects[static_cast<std::size_t>(level)];
    // Child 0 is taken as the start marker whatever its name; checkStart is what reports a wrong
    // one.
    if (!root.children.empty()) g.start = levelPosition(scene, root.children[0], level, &g.startYaw);
    if (const ComponentDef* layout = componentOf(root, LevelLayout::kTypeName)) {
        g.layout = level;
        g.roadWidth = literalOr<float>(*layout, "roadWidth", LevelLayout{}.roadWidth);
        if (const ValueDef* line = fieldOf(*layout, "roadLine"); line && line->kind == ValueDef::Kind::List) {
            for (const ValueDef& item : line->items) {
                if (const Vec2* p = item.literal.as<Vec2>()) g.road.push_back(*p);
            }
        }
    }

    std::vector<int> subtree;
    // Runs through the objects in index order, so "first" in the lists below means the lowest
    // index in the scene definition.
    for (int k = 0; k < static_cast<int>(scene.objects.size()); ++k) {
        for (int a = k; a >= 0; a = scene.objects[static_cast<std::size_t>(a)].parent) {
            if (a == level) {
                if (k != level) subtree.push_back(k);
                break;
            }
        }
    }
    std::vector<MissionPoint> pickupStands, deliveries, finishes, cargo, endPoints;
    for (int k : subtree) {
        const ObjectDef& o = scene.objects[static_cast<std::size_t>(k)];
        const ComponentDef* collider = componentOf(o, "Collider");
        if (!collider) continue;
        const Footprint area = footprintOf(scene, k, level, *collider);
        const std::string tag = o.tag.value_or("");
        // A solid collider ends here and never becomes a mission point, whatever its tag or
        // scripts.
        if (!isTrigger(*collider)) {
            (tag == "wooden" ? g.gates : g.solids).push_back(area);
            continue;
        }
        // No `continue` here: a wet trigger can be a mission point as well.
        if (componentOf(o, "WaterCollision")) g.water.push_back(area);
        MissionPoint p;
        p.object = k;
        p.at = area.centre;
        p.area = area;
        // The first match wins, so a stand's component outranks the object's tag. A trigger
        // matching no branch adds no point.
        if (componentOf(o, "OnStandtrigger")) {
            p.kind = MissionPoint::Kind::PickupStand;
            pickupStands.push_back(p);
        } else if (componentOf(o, "OnEndStandTrigger")) {
            p.kind = MissionPoint::Kind::DeliveryStand;
            deliveries.push_back(p);
        } else if (tag == tags::Finish && componentOf(o, "LevelCompleteScript")) {
            p.kind = MissionPoint::Kind::Finish;
            finishes.push_back(p);
        } else if (tag == "Wood" || tag == "Crate" || tag == "Drum" || tag == "Wheel") {
            p.kind = MissionPoint::Kind::CargoPickup;
            cargo.push_back(p);
        } else if (tag == tags::EndPoint) {
            p.kind = MissionPoint::Kind::EndPoint;
            endPoints.push_back(p);
        }
    }
    // The order the mission runs in; a level holds one mission, and the checks say when it holds
    // more, so only the first of each is a goal.
    auto add = [&g](const std::vector<MissionPoint>& v) {
        if (!v.empty()) g.points.push_back(v.front());
    };
    // One pick-up stand makes it a stand mission, and cargo and end points are then ignored.
    // Otherwise every cargo pick-up is kept, followed by the first end point. Missing stages are
    // skipped, leaving a shorter list.
    if (!pickupStands.empty()) {
        add(pickupStands);
        add(deliveries);
        add(finishes);
    } else {
        g.points.insert(g.points.end(), cargo.begin(), cargo.end());
        add(endPoints);
    }
    return g;
}

// Takes the closest point over all segments. On the road (0,0), (0,10), (10,10), the point (4,11)
// is nearest the second segment at t 0.4, giving along 10 + 4 = 14 and offset 1. An empty road
// gives an infinite offset.
LevelGeometry::Station LevelGeometry::project(Vec2 p) const {
    Station best{0, std::numeric_limits<float>::infinity()};
    float walked = 0;
    for (std::size_t i = 0; i + 1 < road.size(); ++i) {
        const Vec2 a = road[i], b = road[i + 1];
        const Vec2 ab = b - a;
        const float len = ab.length();
        // A repeated point has no length to divide by and adds nothing to the distance walked.
        if (len <= 0) continue;
        const float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (len * len), 0.0f, 1.0f);
        const float d = (p - (a + ab * t)).length();
        // Strictly less, so on a tie the earlier stretch of road is kept.
        if (d < best.offset) best = {walked + t * len, d};
        walked += len;
    }
    if (road.size() == 1) best = {0, (p - road[0]).length()};
    return best;
}

float LevelGeometry::length() const {
    float total = 0;
    for (std::size_t i = 0; i + 1 < road.size(); ++i) total += (road[i + 1] - road[i]).length();
    return total;
}

// The inverse of `project` for points on the line: on that same road, 14 uses up the first
// segment's 10 and goes 4 into the second, giving (4,10).
Vec2 LevelGeometry::pointAt(float along) const {
    if (road.empty()) return {};
    for (std::size_t i = 0; i + 1 < road.size(); ++i) {
        const float len = (road[i + 1] - road[i]).length();
        // The last segment takes whatever distance is left, and the clamp holds it at the road's
        // end; a negative distance stays at the first point.
        if (along <= len || i + 2 == road.size()) {
            const float t = len > 0 ? std::clamp(along / len, 0.0f, 1.0f) : 0.0f;
            return road[i] + (road[i + 1] - road[i]) * t;
        }
        along -= len;
    }
    // Reached only when the road is a single point.
    return road.back();
}

Vec2 LevelGeometry::directionAt(float along) const {
    for (std::size_t i = 0; i + 1 < road.size(); ++i) {
        const Vec2 d = road[i + 1] - road[i];
        const float len = d.length();
        if (len <= 0) continue;
        // A distance falling exactly on a corner belongs to the segment before it: 10 on that road
        // still points along +z. Dividing by the length makes the direction a unit vector, which
        // gapAt needs to step across the road in metres.
        if (along <= len || i + 2 == road.size()) return d * (1.0f / len);
        along -= len;
    }
    // Without a usable segment the direction is +z, still of unit length.
    return {0, 1};
}

}  // namespace haulroad
