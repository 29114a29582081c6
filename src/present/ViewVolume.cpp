#include "present/ViewVolume.h"

#include <algorithm>
#include <cmath>

namespace haulroad::present {

ViewVolume::ViewVolume(const Mat4& vp, float farthest) {
    // Each plane is a sum or difference of the matrix's last row and another row: a clip-space
    // point is inside where -w <= x, y, z <= w.
    auto row = [&](int r) {
        return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)};
    };
    const std::array<float, 4> x = row(0), y = row(1), z = row(2), w = row(3);
    auto plane = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float sign) {
        Plane p;
        p.normal = {a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]};
        p.offset = a[3] + sign * b[3];
        const float len = p.normal.length();
        if (len > 0) {
            p.normal = p.normal * (1 / len);
            p.offset /= len;
        }
        return p;
    };
    planes_[0] = plane(w, x, 1);
    planes_[1] = plane(w, x, -1);
    planes_[2] = plane(w, y, 1);
    planes_[3] = plane(w, y, -1);
    planes_[4] = plane(w, z, 1);
    // The fog's end: view depth w <= farthest, that is farthest - w >= 0.
    Plane fog;
    fog.normal = {-w[0], -w[1], -w[2]};
    fog.offset = farthest - w[3];
    const float len = fog.normal.length();
    if (len > 0 && std::isfinite(farthest)) {
        fog.normal = fog.normal * (1 / len);
        fog.offset /= len;
        planes_[5] = fog;
    } else {
        planes_[5] = plane(w, z, -1);  // no fog to cut at: the projection's own far plane
    }
}

bool ViewVolume::sees(const Bounds& b) const {
    if (!std::isfinite(b.radius) || !std::isfinite(b.centre.x) || !std::isfinite(b.centre.y) ||
        !std::isfinite(b.centre.z))
        return true;
    for (const Plane& p : planes_) {
        if (Vec3::dot(p.normal, b.centre) + p.offset < -b.radius) return false;
    }
    return true;
}

Bounds ViewVolume::around(const Mat4& model, Vec3 localCentre, float localRadius) {
    auto column = [&](int c) { return Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.length(); };
    const float grow = std::max({column(0), column(1), column(2)});
    const Vec3 c{model.at(0, 0) * localCentre.x + model.at(0, 1) * localCentre.y +
                     model.at(0, 2) * localCentre.z + model.at(0, 3),
                 model.at(1, 0) * localCentre.x + model.at(1, 1) * localCentre.y +
                     model.at(1, 2) * localCentre.z + model.at(1, 3),
                 model.at(2, 0) * localCentre.x + model.at(2, 1) * localCentre.y +
                     model.at(2, 2) * localCentre.z + model.at(2, 3)};
    return {c, localRadius * grow};
}

}  // namespace haulroad::present
