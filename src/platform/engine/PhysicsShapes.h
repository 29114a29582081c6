// The physics world's own vocabulary, shared by its files and by nothing else: plane transforms of
// scene objects, collider shapes as Box2D shapes, and the pair keys of overlaps and contacts.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

#include "platform/engine/Collider.h"
#include "platform/engine/SceneObject.h"

namespace haulroad::physics {

inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
inline constexpr float kMinExtent = 0.01f;  // Box2D rejects degenerate shapes
inline constexpr float kShapeTolerance = 1e-4f;

inline float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
inline bool sameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

/// The heading about world y in radians: the angle that turns +z onto the object's forward.
inline float yawOf(Quat q) {
    Vec3 f = q.rotate({0, 0, 1});
    if (f.x * f.x + f.z * f.z > 1e-8f) return std::atan2(f.x, f.z);
    Vec3 r = q.rotate({1, 0, 0});  // forward is vertical: the right vector still has the heading
    return std::atan2(-r.z, r.x);
}

inline b2Transform planeTransform(const SceneObject& o) {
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

inline LocalShape localShape(const Collider& c) {
    LocalShape s;
    Vec3 scale = c.object().lossyScale();
    float sx = std::fabs(finite(scale.x)), sz = std::fabs(finite(scale.z));
    s.centre = b2Vec2(finite(c.centre().x) * sx, finite(c.centre().z) * sz);
    auto extent = [&](float v, const char* what) {
        if (std::isfinite(v) && v >= kMinExtent) return v;
        s.problem = std::string("its ") + what + " " + std::to_string(v) + " is not a usable size";
        return kMinExtent;
    };
    s.circle = c.shape() == Collider::Shape::Circle;
    if (s.circle) {
        s.radius = extent(std::fabs(c.radius()) * std::max(sx, sz), "radius");
    } else {
        s.hx = extent(std::fabs(c.size().x) * sx * 0.5f, "half width");
        s.hy = extent(std::fabs(c.size().z) * sz * 0.5f, "half depth");
    }
    return s;
}

/// The shape placed by `xf` (relative to a body, or to the world); points into one of the two.
inline const b2Shape* placedShape(const LocalShape& s, const b2Transform& xf, b2PolygonShape& poly,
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

inline b2AABB worldBounds(const Collider& c) {
    b2PolygonShape poly;
    b2CircleShape circle;
    b2AABB box;
    placedShape(localShape(c), planeTransform(c.object()), poly, circle)
        ->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
    return box;
}

using Pair = std::pair<std::uint64_t, std::uint64_t>;
inline Pair ordered(std::uint64_t a, std::uint64_t b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

inline bool fixturesOverlap(const b2Fixture& a, const b2Fixture& b) {
    if (!b2TestOverlap(a.GetAABB(0), b.GetAABB(0))) return false;  // fat bounds: a cheap no
    return b2TestOverlap(a.GetShape(), 0, b.GetShape(), 0, a.GetBody()->GetTransform(),
                         b.GetBody()->GetTransform());
}

}  // namespace haulroad::physics
