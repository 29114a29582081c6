/*
 * Builds the vertex and index lists of the unit shapes in memory, and joins such shapes into
 * larger meshes. Each builder starts from an empty Geometry, and its indices count from that
 * Geometry's own first vertex, which is why appendPart has to shift them when it adds one mesh to
 * another. Triangles wind counter-clockwise seen from the side their normal points to, so corner
 * order and normal must be changed together. Vertices are shared only where position, normal and
 * texture coordinate all agree, as in the grid.
 */
#include "present/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>

namespace haulroad::present {
namespace {

// The corners must run counter-clockwise seen from the side `normal` points to, starting where the
// texture coordinate is (0, 0). The quad is split along a to c, into a, b, c and a, c, d. Nothing
// derives the normal from the corners, so a wrong order gives a face that is lit from one side and
// wound for the other.
void addQuad(Geometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const auto base = static_cast<std::uint32_t>(g.vertices.size());
    g.vertices.push_back({a, normal, {0, 0}});
    g.vertices.push_back({b, normal, {1, 0}});
    g.vertices.push_back({c, normal, {1, 1}});
    g.vertices.push_back({d, normal, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) g.indices.push_back(base + i);
}

}  // namespace

Geometry unitBox() {
    Geometry g;
    const float h = 0.5f;
    addQuad(g, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});       // front (+z)
    addQuad(g, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});  // back
    addQuad(g, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});       // right (+x)
    addQuad(g, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});  // left
    addQuad(g, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});       // top
    addQuad(g, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});  // bottom
    return g;
}

Geometry unitCylinder(int segments) {
    // Fewer than three sides would enclose no volume, and 0 would divide by zero in the step
    // below.
    segments = std::max(segments, 3);
    Geometry g;
    const float r = 0.5f, h = 0.5f;
    const float step = 2 * 3.14159265f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        const Vec3 p0{r * std::cos(a0), 0, r * std::sin(a0)}, p1{r * std::cos(a1), 0, r * std::sin(a1)};
        const Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        // The side quad, with smooth normals per edge so the wall looks round.
        const auto base = static_cast<std::uint32_t>(g.vertices.size());
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        // The last side ends at u = 1 instead of returning to 0. With 4 segments it runs from 0.75
        // to 1, which works because neighbouring sides share no vertices.
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        g.vertices.push_back({{p0.x, -h, p0.z}, n0, {u0, 0}});
        g.vertices.push_back({{p1.x, -h, p1.z}, n1, {u1, 0}});
        g.vertices.push_back({{p1.x, h, p1.z}, n1, {u1, 1}});
        g.vertices.push_back({{p0.x, h, p0.z}, n0, {u0, 1}});
        // Seen from outside with y up, a growing angle runs to the left, so p1 is left of p0. That
        // is why this order differs from addQuad's 0, 1, 2, 0, 2, 3.
        for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) g.indices.push_back(base + k);
        // The caps as fans from the centre.
        const auto cap = static_cast<std::uint32_t>(g.vertices.size());
        g.vertices.push_back({{0, h, 0}, {0, 1, 0}, {0.5f, 0.5f}});
        g.vertices.push_back({{p0.x, h, p0.z}, {0, 1, 0}, {p0.x + 0.5f, p0.z + 0.5f}});
        g.vertices.push_back({{p1.x, h, p1.z}, {0, 1, 0}, {p1.x + 0.5f, p1.z + 0.5f}});
        // From above a growing angle runs clockwise, so the top goes centre, p1, p0. The bottom,
        // seen from below, keeps centre, p0, p1.
        for (std::uint32_t k : {0u, 2u, 1u}) g.indices.push_back(cap + k);
        const auto bottom = static_cast<std::uint32_t>(g.vertices.size());
        g.vertices.push_back({{0, -h, 0}, {0, -1, 0}, {0.5f, 0.5f}});
        g.vertices.push_back({{p0.x, -h, p0.z}, {0, -1, 0}, {p0.x + 0.5f, p0.z + 0.5f}});
        g.vertices.push_back({{p1.x, -h, p1.z}, {0, -1, 0}, {p1.x + 0.5f, p1.z + 0.5f}});
        for (std::uint32_t k : {0u, 1u, 2u}) g.indices.push_back(bottom + k);
    }
    return g;
}

Geometry unitCone(int segments) {
    segments = std::max(segments, 3);
    Geometry g;
    const float r = 0.5f, h = 0.5f;
    const float step = 2 * 3.14159265f / static_cast<float>(segments);
    // The side leans in by the slope of a cone as wide as it is high: its normal tilts up by that.
    const float up = r / std::sqrt(r * r + 1), out = 1 / std::sqrt(r * r + 1);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1),
                    am = (a0 + a1) / 2;
        const Vec3 p0{r * std::cos(a0), -h, r * std::sin(a0)}, p1{r * std::cos(a1), -h, r * std::sin(a1)};
        const auto base = static_cast<std::uint32_t>(g.vertices.size());
        // With radius 0.5 and height 1, `out` is about 0.894 and `up` about 0.447, so these
        // normals already have length 1.
        g.vertices.push_back({p0, {out * std::cos(a0), up, out * std::sin(a0)}, {0, 0}});
        g.vertices.push_back({p1, {out * std::cos(a1), up, out * std::sin(a1)}, {1, 0}});
        // The tip has no single normal, so each side has its own tip vertex, whose normal points
        // midway between its two edges.
        g.vertices.push_back({{0, h, 0}, {out * std::cos(am), up, out * std::sin(am)}, {0.5f, 1}});
        for (std::uint32_t k : {0u, 2u, 1u}) g.indices.push_back(base + k);
        const auto bottom = static_cast<std::uint32_t>(g.vertices.size());
        g.vertices.push_back({{0, -h, 0}, {0, -1, 0}, {0.5f, 0.5f}});
        g.vertices.push_back({p0, {0, -1, 0}, {p0.x + 0.5f, p0.z + 0.5f}});
        g.vertices.push_back({p1, {0, -1, 0}, {p1.x + 0.5f, p1.z + 0.5f}});
        for (std::uint32_t k : {0u, 1u, 2u}) g.indices.push_back(bottom + k);
    }
    return g;
}

void appendPart(Geometry& into, const Geometry& part, Vec3 position, Quat rotation, Vec3 scale, Vec3 color,
                float paint) {
    // Taken before any vertex is added: if `into` holds 24 vertices, index 0 of `part` becomes 24.
    // `part` must be another object than `into`, because the loop below grows `into.vertices`
    // while reading `part.vertices`.
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    for (const Vertex& v : part.vertices) {
        Vertex w = v;
        w.position = position + rotation.rotate(v.position * scale);
        // Normals scale by the inverse of the shape's scale, so a flattened box keeps square faces.
        w.normal = rotation.rotate(v.normal / scale).normalized();
        w.color = v.color * color;  // the primitives are white and fully painted: these set them
        w.paint = v.paint * paint;
        into.vertices.push_back(w);
    }
    for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

Geometry unitPlane() {
    Geometry g;
    // The texture's v grows towards -z here, while in unitGrid it grows towards +z.
    addQuad(g, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return g;
}

Geometry unitGrid(int cells) {
    cells = std::max(cells, 1);
    Geometry g;
    // One more vertex than cells each way: 2 cells need 3 x 3 vertices.
    const int n = cells + 1;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cells);
            const float v = static_cast<float>(j) / static_cast<float>(cells);
            g.vertices.push_back({{u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v}});
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Vertices lie row by row, so the next row is n further on. With 2 cells, the cell at
            // i = 1, j = 1 has a = 4, b = 5, c = 7 and d = 8.
            const auto a = static_cast<std::uint32_t>(j * n + i);
            const auto b = a + 1, c = a + static_cast<std::uint32_t>(n), d = c + 1;
            for (std::uint32_t k : {a, c, b, b, c, d}) g.indices.push_back(k);
        }
    }
    return g;
}

}  // namespace haulroad::present
