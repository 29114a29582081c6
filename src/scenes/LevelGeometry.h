// A level seen from above, in its own frame (the level root's; x across, z along): the start, the
// road's centre line and width from the level's LevelLayout, the solid and wet areas, and the
// mission points in the order the truck must reach them. Read from a checked scene definition, so
// the level checks, the autopilot and the map share one reading of a level.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "scenes/SceneDef.h"

namespace haulroad {

/// A box or circle collider's footprint on the ground.
struct Footprint {
    int object = -1;  // index in the scene definition
    Vec2 centre;
    Vec2 half;      // half extents along the footprint's own x and z (boxes)
    float yaw = 0;  // radians; 0 has the box's z along the level's z
    bool circle = false;
    float radius = 0;  // circles

    bool contains(Vec2 p) const;
};

/// A point the truck must reach, with what it is for messages ("the pick-up stand").
struct MissionPoint {
    enum class Kind { PickupStand, DeliveryStand, Finish, CargoPickup, EndPoint };
    Kind kind = Kind::Finish;
    int object = -1;
    Vec2 at;
    Footprint area;  // its trigger volume
    const char* what() const;
    /// A stand that holds the truck a while once it is in.
    bool isStand() const { return kind == Kind::PickupStand || kind == Kind::DeliveryStand; }
};

class LevelGeometry {
  public:
    /// The geometry of the level whose root is object `level` of `scene`.
    static LevelGeometry of(const SceneDef& scene, int level);

    int level = -1;
    int layout = -1;  // the object carrying the LevelLayout (the level root), -1 when none
    Vec2 start;
    float startYaw = 0;  // radians; 0 faces +z
    std::vector<Vec2> road;
    float roadWidth = 0;
    std::vector<Footprint> solids;     // solid colliders, except the gate that delivery removes
    std::vector<Footprint> gates;      // solid colliders tagged "wooden": gone once delivered
    std::vector<Footprint> water;      // trigger volumes with a WaterCollision
    std::vector<MissionPoint> points;  // in driving order

    bool hasRoad() const { return road.size() >= 2; }
    /// Where `p` lies against the road: its distance along the centre line from its first point
    /// (clamped to the line) and its distance from the line.
    struct Station {
        float along = 0;
        float offset = 0;  // always >= 0
    };
    Station project(Vec2 p) const;
    float length() const;
    /// The point of the centre line at distance `along` from its start (clamped to the line), and
    /// the line's direction there (unit).
    Vec2 pointAt(float along) const;
    Vec2 directionAt(float along) const;
};

/// A level-frame position of object `i`: its local positions and rotations composed up to (not
/// including) `root`; `yaw` gets the heading in radians.
Vec2 levelPosition(const SceneDef& scene, int i, int root, float* yaw = nullptr);

}  // namespace haulroad
