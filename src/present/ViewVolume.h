// What a view can show: the six planes of a view-projection's frustum, with the far plane pulled in
// to where the fog hides everything. The renderer asks it which draws to skip: a shape outside the
// view costs software OpenGL its vertices and triangle set-up though it colours no pixel.
#pragma once

#include <array>

#include "present/Mat4.h"

namespace haulroad::present {

/// A ball around a draw: its centre in the world and its radius, metres.
struct Bounds {
    Vec3 centre;
    float radius = 0;
};

class ViewVolume {
  public:
    /// The frustum of `viewProjection` (which takes world points to clip space), cut at
    /// `farthest` metres of view depth (clip w), where the fog hides everything.
    ViewVolume(const Mat4& viewProjection, float farthest);

    /// Whether any of the ball can be seen. Errs towards seen: a ball that only grazes a corner
    /// outside the frustum counts as seen. A radius that is not finite is always seen.
    bool sees(const Bounds& b) const;

    /// The ball around `localRadius` of the point `localCentre` of a part drawn with `model`:
    /// moved, and grown by the model's largest scale.
    static Bounds around(const Mat4& model, Vec3 localCentre, float localRadius);

  private:
    struct Plane {
        Vec3 normal;
        float offset = 0;  // a point p is inside where dot(normal, p) + offset >= 0
    };
    std::array<Plane, 6> planes_{};
};

}  // namespace haulroad::present
