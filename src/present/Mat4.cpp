/*
 * Builds the matrices that place, view and project a scene, and applies them to points. Points are
 * column vectors, so a * b applies b first and a full chain reads projection * view * model. A new
 * Mat4 is the identity, so the builders set only the entries that differ.
 */
#include "present/Mat4.h"

#include <cmath>

namespace haulroad::present {

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 r;
    // The scaled images of the axes become the columns: unrotated, scale 2 and position 5 along x
    // take x = 1 to 7.
    const Vec3 ax = rotation.rotate({1, 0, 0}) * scale.x;
    const Vec3 ay = rotation.rotate({0, 1, 0}) * scale.y;
    const Vec3 az = rotation.rotate({0, 0, 1}) * scale.z;
    const Vec3 cols[3] = {ax, ay, az};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).normalized();
    Vec3 s = Vec3::cross(f, up).normalized();
    // The cross product vanishes when f is parallel to up.
    if (s.length() < 1e-6f) s = {1, 0, 0};  // looking straight up or down: any side will do
    const Vec3 u = Vec3::cross(s, f);
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(0, 1) = s.y;
    r.at(0, 2) = s.z;
    r.at(1, 0) = u.x;
    r.at(1, 1) = u.y;
    r.at(1, 2) = u.z;
    r.at(2, 0) = -f.x;
    r.at(2, 1) = -f.y;
    r.at(2, 2) = -f.z;
    // Moves the eye to the origin: from {0, 0, 5} looking at {0, 0, 0}, the target lands at z =
    // -5.
    r.at(0, 3) = -Vec3::dot(s, eye);
    r.at(1, 3) = -Vec3::dot(u, eye);
    r.at(2, 3) = Vec3::dot(f, eye);
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle as well; 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
    Mat4 r;
    // The identity's 1 at (3, 3) would otherwise be added to w, which must be -z.
    r.m.fill(0);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Maps near to -1 and far to 1: planes 1 and 3 give -2 and -3, so z = -3 yields 3 / 3 = 1.
    r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    r.at(3, 2) = -1;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
            r.at(row, col) = s;
        }
    }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    const float w = clipW(p);
    // On the camera's plane w is about 0, so the point comes back undivided.
    if (std::fabs(w) < 1e-12f) return {x, y, z};
    return {x / w, y / w, z / w};
}

float Mat4::clipW(Vec3 p) const {
    return at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
}

}  // namespace haulroad::present
