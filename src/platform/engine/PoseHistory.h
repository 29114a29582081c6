// The poses a window draws between two game steps. The game runs in fixed steps while the display
// shows frames at its own rate; a frame that falls between two steps draws every object part of the
// way from where the step before left it to where the last step left it, so motion looks smooth at
// any display rate while the game's own state only ever changes in whole steps. Only a drawing
// program turns it on (Engine::poses().setTracking): headless runs keep nothing and pay nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/Math.h"

namespace haulroad {

class Engine;
class SceneObject;

class PoseHistory {
  public:
    void setTracking(bool on);
    bool tracking() const { return tracking_; }

    /// Keeps each active object's world pose as this step left it, the one it replaces as the
    /// pose before. An object first seen in this step has no pose before: it is drawn where it is.
    void capture(const Engine& engine);

    /// How far from the pose before to the last one the drawing is, 0 to 1 (clamped; not finite
    /// counts as 1).
    void setBlend(float share);
    float blend() const { return blend_; }

    /// Where to draw the object: between its last two captured poses by the blend; the object's
    /// own pose when it was not captured in the last step (or nothing is tracked).
    Vec3 position(const SceneObject& o) const;
    Quat rotation(const SceneObject& o) const;

  private:
    struct Entry {
        Vec3 previousPosition, position;
        Quat previousRotation, rotation;
        std::uint64_t step = 0;
        std::weak_ptr<const SceneObject> object;  // tells a new object at a reused address apart
    };
    const Entry* find(const SceneObject& o) const;

    bool tracking_ = false;
    float blend_ = 1;
    std::uint64_t step_ = 0;
    std::unordered_map<const SceneObject*, Entry> entries_;
};

/// Between two rotations by `t` (0 the first, 1 the second), along the shorter way.
Quat blendRotation(Quat a, Quat b, float t);

}  // namespace haulroad
