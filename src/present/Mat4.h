// A 4x4 matrix for the desktop renderer, column-major as OpenGL reads it: element (row r, column c)
// is m[c * 4 + r]. World units are the engine's: metres, +y up, +z the truck's forward.
#pragma once

#include <array>

#include "platform/engine/Math.h"

namespace haulroad::present {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }

    static Mat4 identity() { return {}; }
    /// Translation, then rotation, then scale applied to a point (the order of a scene transform).
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    /// A right-handed view looking from `eye` at `target`; the camera looks down its -z.
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
    /// A perspective projection; `fovYDegrees` the vertical field of view, usually 40 to 90.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    /// The point transformed, with the perspective divide (w taken as 1 on input).
    Vec3 transformPoint(Vec3 p) const;
    /// Clip-space w of the transformed point; negative behind a perspective camera.
    float clipW(Vec3 p) const;
};

}  // namespace haulroad::present
