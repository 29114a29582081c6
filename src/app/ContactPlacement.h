// Moves a body so that the next physics step raises the contact a scenario step asks for: into a
// trigger volume, out of one, or against a solid. Built on the physics world's public queries
// (overlaps, bounds); the engine knows nothing of these moves.
#pragma once

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace haulroad::app {

class ContactPlacement {
  public:
    /// Moves `body` so its collider is centred in `trigger`, so the next step raises entered.
    /// Returns whether they overlap afterwards.
    static bool placeInside(Engine& engine, SceneObject& body, const Collider& trigger);
    /// Moves `body` just clear of `other` if they overlap, on the first side (+x, -x, +z, -z) where
    /// it touches no solid, else on +x; so the next step raises exited. Returns whether they are
    /// apart afterwards.
    static bool placeOutside(Engine& engine, SceneObject& body, const Collider& other);
    /// Moves `body` against the +x face of `solid`, slightly into it, so the next step raises
    /// collision began when either is dynamic. Returns whether they overlap afterwards.
    static bool placeAgainst(Engine& engine, SceneObject& body, const Collider& solid);
};

}  // namespace haulroad::app
