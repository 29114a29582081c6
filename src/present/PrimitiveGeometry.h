// Vertex data of the unit primitives the renderer draws: each centred on the origin with an extent
// of 1 along every axis it has, outward normals, and texture coordinates from 0 to 1 on every face.
// Plain data, so that tests can check the shapes without a graphics context.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace haulroad::present {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec3 color{1, 1, 1};
    /// 1 where the part takes its draw's colour and texture (a truck's paint, a pond's water), 0
    /// where it keeps its own vertex colour (glass, tyres, posts).
    float paint = 1;
};

struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

/// A cube from -0.5 to 0.5, four vertices per face so each face has its own normal.
Geometry unitBox();
/// An upright cylinder of diameter 1 and height 1 with `segments` sides (at least 3), capped.
Geometry unitCylinder(int segments);
/// An upright cone of base diameter 1 and height 1 with `segments` sides (at least 3), its base
/// capped.
Geometry unitCone(int segments);
/// A square in x and z from -0.5 to 0.5 facing +y.
Geometry unitPlane();
/// Adds `part` to `into`, scaled by `scale` (each component above 0), turned by `rotation` and moved
/// to `position`, its vertex colours times `color` and its paint weights times `paint` (so a unit
/// primitive, white and painted, takes them as they are).
void appendPart(Geometry& into, const Geometry& part, Vec3 position, Quat rotation, Vec3 scale, Vec3 color,
                float paint);
/// A square grid of `cells` x `cells` quads in x and z from -0.5 to 0.5 facing +y; colours white.
Geometry unitGrid(int cells);

}  // namespace haulroad::present
