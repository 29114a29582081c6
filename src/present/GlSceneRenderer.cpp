#include "present/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <stb_image.h>

#include "present/GlApi.h"
#include "present/ModelLibrary.h"

#include "platform/engine/Terrain.h"
#include "platform/engine/TerrainData.h"

namespace haulroad::present {
namespace {

// Light, snow and fog are worked out per vertex: the faces are flat, each part has one colour and
// the sun is a direction, so a face's colour is the same everywhere on it and only the fog changes,
// linearly, along it. Each pixel is then vAdd + vMul x its painted colour, which is exact, and
// leaves software OpenGL, which pays most for the work of each pixel, two values to interpolate and
// one multiply. Snow settles on faces that look up, in the share the season gives.
//
// One program a kind of surface (SURFACE: 0 plain, 1 textured, 2 ripples, 3 chevrons, 4 tiles),
// not one program that picks the kind by a uniform: software OpenGL runs every branch for every
// pixel, so the pattern's sines would cost each plain face as much as the water.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
layout(location = 4) in float aPaint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uOffset;
uniform vec2 uScale;
uniform float uSnow;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform vec3 uColor;
out vec3 vAdd;
out float vMul;
#if SURFACE != 0
out vec2 vUv;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uModel) * aNormal);
    vec3 sun = normalize(vec3(-0.4, 0.85, -0.35));
    float light = 0.45 + 0.55 * max(dot(n, sun), 0.0);
    float snow = uSnow * smoothstep(0.55, 0.9, n.y);
    gl_Position = uViewProj * world;
    float fog = clamp((gl_Position.w - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    float keep = light * (1.0 - fog);
    vMul = aPaint * (1.0 - snow) * keep;
    vAdd = (aColor * (1.0 - aPaint) * (1.0 - snow) + vec3(0.94, 0.96, 0.99) * snow) * keep + uFogColor * fog;
#if SURFACE == 0
    vAdd += vMul * uColor;
#else
    vUv = aUv * uScale + uOffset;
#endif
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vAdd;
in float vMul;
#if SURFACE != 0
in vec2 vUv;
uniform vec3 uColor;
uniform sampler2D uTexture;
#endif
uniform float uAlpha;
out vec4 fragColor;
void main() {
#if SURFACE == 0
    vec3 c = vAdd;
#else
    vec3 painted = uColor;
#if SURFACE == 1
    painted *= texture(uTexture, vUv).rgb;
#elif SURFACE == 2
    painted *= 0.85 + 0.15 * sin(vUv.y * 18.0 + sin(vUv.x * 9.0) * 1.5);
#elif SURFACE == 3
    painted *= fract(vUv.y * 3.0 - abs(vUv.x - 0.5)) < 0.35 ? 1.35 : 0.9;
#elif SURFACE == 4
    painted *= mod(floor(vUv.x * 4.0) + floor(vUv.y * 4.0), 2.0) < 1.0 ? 1.0 : 0.9;
#endif
    vec3 c = vAdd + vMul * painted;
#endif
    fragColor = vec4(c, uAlpha);
}
)";

// A soft shadow darkens what lies below it (multiplied in): the disc's vertex colour says how
// much, fully inside, nothing at the rim; it fades as the fog thickens, as the ground under it does.
const char* kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uFog;
out float vDark;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
    vDark = aColor.r * (1.0 - clamp((gl_Position.w - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0));
}
)";

const char* kShadowFragmentShader = R"(#version 330 core
in float vDark;
uniform float uStrength;
out vec4 fragColor;
void main() {
    fragColor = vec4(vec3(1.0 - uStrength * vDark), 1.0);
}
)";

// The sky: the horizon colour up to the horizon's line on screen, fading to the zenith above. It is
// drawn first and only above the line (the triangle's lower edge is lifted onto it): below, the
// clear colour is the horizon's already, and the ground covers it.
const char* kSkyVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform float uLine;
out float vY;
void main() {
    vY = max(aPosition.y, uLine);
    gl_Position = vec4(aPosition.x, vY, 1.0, 1.0);
}
)";

const char* kSkyFragmentShader = R"(#version 330 core
in float vY;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform float uLine;
out vec4 fragColor;
void main() {
    float t = clamp((vY - uLine) * 0.8, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(t)), 1.0);
}
)";

// Snow: points in a box around the eye that fall and sway; each flake keeps its place in the world
// as the eye moves (the box wraps round), so driving passes through the snow.
const char* kSnowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uTime;
uniform vec3 uRange;
uniform float uSize;
void main() {
    vec3 drift = vec3(0.3 * sin(uTime * 0.6 + aPosition.z * 17.0), -1.6 * uTime, 0.4 * uTime);
    vec3 p = aPosition * uRange + drift - uEye;
    vec3 world = uEye + (fract(p / uRange) - 0.5) * uRange;
    gl_Position = uViewProj * vec4(world, 1.0);
    gl_PointSize = clamp(uSize / max(gl_Position.w, 0.1), 1.0, 6.0);
}
)";

const char* kSnowFragmentShader = R"(#version 330 core
out vec4 fragColor;
void main() {
    if (length(gl_PointCoord - 0.5) > 0.5) discard;
    fragColor = vec4(0.97, 0.98, 1.0, 1.0);
}
)";

// A splash: droplets thrown up from around the truck (each with its start offset and launch
// velocity in the mesh), falling back under gravity and gone once below the water again.
const char* kSplashVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aVelocity;
layout(location = 1) in vec3 aOffset;
uniform mat4 uViewProj;
uniform vec3 uOrigin;
uniform float uAge;
uniform float uSize;
out float vAbove;
void main() {
    vec3 p = uOrigin + aOffset + aVelocity * uAge + vec3(0.0, -4.9 * uAge * uAge, 0.0);
    vAbove = p.y - uOrigin.y;
    gl_Position = uViewProj * vec4(p, 1.0);
    gl_PointSize = clamp(uSize / max(gl_Position.w, 0.1), 2.0, 14.0);
}
)";

const char* kSplashFragmentShader = R"(#version 330 core
in float vAbove;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    if (vAbove < 0.0 || length(gl_PointCoord - 0.5) > 0.5) discard;
    fragColor = vec4(0.86, 0.94, 1.0, uAlpha);
}
)";

constexpr float kShadowAlpha = 0.5f, kShadowLift = 0.06f;
// Shadows fade out from this far from the eye (metres along the ground) and are not drawn past
// the end: a distant tree's is a few pixels, yet each costs software OpenGL a draw and the
// blended pixels; the fade keeps one from popping in as the truck comes near.
constexpr float kShadowFadeFrom = 30, kShadowFadeEnd = 45;
constexpr int kDroplets = 240;
constexpr Vec3 kSnowRange{60, 24, 60};

// `defines` go after the first line (the version, which must come first).
unsigned compile(GLenum kind, const char* source, std::string& error, const std::string& defines = {}) {
    const GLuint s = glCreateShader(kind);
    std::string text = glslForContext(source);
    if (!defines.empty()) text.insert(text.find('\n') + 1, defines);
    const char* lines = text.c_str();
    glShaderSource(s, 1, &lines, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned link(const char* vertex, const char* fragment, std::string& error, const std::string& defines = {}) {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertex, error, defines);
    if (!vs) return 0;
    const unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, error, defines);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader program does not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

SkyLook mixSky(const SkyLook& a, const SkyLook& b, float t) {
    SkyLook s;
    s.zenith = a.zenith + (b.zenith - a.zenith) * t;
    s.horizon = a.horizon + (b.horizon - a.horizon) * t;
    s.fogStart = lerp(a.fogStart, b.fogStart, t);
    s.fogEnd = lerp(a.fogEnd, b.fogEnd, t);
    return s;
}

// A disc of diameter 1 in x and z facing +y, dark (vertex colour 1) out to 0.7 of its radius and
// fading to nothing (0) at its rim.
Geometry shadowDisc(int segments) {
    Geometry g;
    g.vertices.push_back({{0, 0, 0}, {0, 1, 0}, {}, {1, 1, 1}});
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        g.vertices.push_back({{0.36f * std::cos(a), 0, 0.36f * std::sin(a)}, {0, 1, 0}, {}, {1, 1, 1}});
        g.vertices.push_back({{0.5f * std::cos(a), 0, 0.5f * std::sin(a)}, {0, 1, 0}, {}, {0, 0, 0}});
    }
    for (int i = 0; i < segments; ++i) {
        const auto inner = static_cast<std::uint32_t>(1 + 2 * i), outer = inner + 1;
        const auto nextInner = static_cast<std::uint32_t>(1 + 2 * ((i + 1) % segments)),
                   nextOuter = nextInner + 1;
        // Wound as the plane is, so that it faces up.
        for (std::uint32_t k : {0u, nextInner, inner}) g.indices.push_back(k);
        for (std::uint32_t k : {inner, nextInner, nextOuter, inner, nextOuter, outer}) g.indices.push_back(k);
    }
    return g;
}

// A fixed scatter of flakes in the unit box.
Geometry flakeCloud(int count) {
    Geometry g;
    std::uint32_t h = 2463534242u;
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
    };
    for (int i = 0; i < count; ++i) {
        g.vertices.push_back({{next(), next(), next()}, {0, 1, 0}, {}});
        g.indices.push_back(static_cast<std::uint32_t>(i));
    }
    return g;
}

// The splash's droplets: starting on a ring around the truck, thrown outwards and up.
Geometry dropletCloud(int count) {
    Geometry g;
    std::uint32_t h = 0x9e3779b9u;
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
    };
    for (int i = 0; i < count; ++i) {
        const float a = 2 * 3.14159265f * next(), c = std::cos(a), s = std::sin(a);
        const float ring = 1.2f + 1.4f * next(), out = 1.5f + 3.5f * next(), up = 3.0f + 4.0f * next();
        Vertex v;
        v.position = {c * out, up, s * out};             // launch velocity, m/s
        v.normal = {c * ring, 0.3f * next(), s * ring};  // where it starts, from the splash's centre
        g.vertices.push_back(v);
        g.indices.push_back(static_cast<std::uint32_t>(i));
    }
    return g;
}

float columnLength(const Mat4& m, int col) {
    return std::sqrt(m.at(0, col) * m.at(0, col) + m.at(1, col) * m.at(1, col) + m.at(2, col) * m.at(2, col));
}

// The engine's frame is left-handed (x right when looking along +z); OpenGL's is right-handed.
// Mirroring x before the view keeps left on the left.
Mat4 mirrorX() {
    Mat4 m;
    m.at(0, 0) = -1;
    return m;
}

}  // namespace

Vec3 splatLayerColor(int layer) {
    static constexpr Vec3 kLayers[] = {
        {0.36f, 0.6f, 0.24f},   // summer grass
        {0.93f, 0.95f, 0.98f},  // winter snow
        {0.5f, 0.4f, 0.28f},    // bare earth
        {0.55f, 0.55f, 0.55f},  // rock
    };
    const int n = static_cast<int>(std::size(kLayers));
    return kLayers[((layer % n) + n) % n];
}

Vec3 splatCellColor(const float* weights, int layers) {
    Vec3 sum{};
    float total = 0;
    for (int l = 0; l < layers; ++l) {
        const float w = weights[l];
        if (!(w > 0) || !std::isfinite(w)) continue;  // negative, NaN and infinite weights add nothing
        sum = sum + splatLayerColor(l) * w;
        total += w;
    }
    if (total <= 0) return splatLayerColor(0);
    return sum * (1.0f / total);
}

Geometry groundPatches(const std::vector<unsigned char>& rgb, int width, int height, int span, int maxCuts) {
    Geometry g;
    if (width <= 0 || height <= 0 ||
        rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return g;
    span = std::max(span, 1);
    auto texel = [&](int col, int row) {
        return &rgb[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(col)) *
                    3];
    };
    auto same = [](const unsigned char* a, const unsigned char* b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    };
    // A cut before column c where c differs from c - 1 in any row (and the same for rows): between
    // cuts every texel of a column, and of a row, is the one before it, so each patch is one colour.
    std::vector<int> cols{0}, rows{0};
    for (int c = 1; c < width; ++c) {
        bool differs = c - cols.back() >= span;
        for (int r = 0; r < height && !differs; ++r) differs = !same(texel(c, r), texel(c - 1, r));
        if (differs) cols.push_back(c);
        if (static_cast<int>(cols.size()) > maxCuts) return g;
    }
    for (int r = 1; r < height; ++r) {
        bool differs = r - rows.back() >= span;
        for (int c = 0; c < width && !differs; ++c) differs = !same(texel(c, r), texel(c, r - 1));
        if (differs) rows.push_back(r);
        if (static_cast<int>(rows.size()) > maxCuts) return g;
    }
    cols.push_back(width);
    rows.push_back(height);
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
            const unsigned char* t = texel(cols[i], rows[j]);
            const Vec3 colour{t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f};
            const float x0 = static_cast<float>(cols[i]) / static_cast<float>(width) - 0.5f;
            const float x1 = static_cast<float>(cols[i + 1]) / static_cast<float>(width) - 0.5f;
            const float z0 = static_cast<float>(rows[j]) / static_cast<float>(height) - 0.5f;
            const float z1 = static_cast<float>(rows[j + 1]) / static_cast<float>(height) - 0.5f;
            const auto a = static_cast<std::uint32_t>(g.vertices.size());
            for (const Vec3& p : {Vec3{x0, 0, z0}, Vec3{x1, 0, z0}, Vec3{x0, 0, z1}, Vec3{x1, 0, z1}})
                g.vertices.push_back({p, {0, 1, 0}, {}, colour, 0});
            // Wound as unitGrid's quads are, so that they face up.
            for (std::uint32_t k : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) g.indices.push_back(k);
        }
    }
    return g;
}

float shadowFade(float distance) {
    if (!std::isfinite(distance)) return 0;
    return clamp01((kShadowFadeEnd - distance) / (kShadowFadeEnd - kShadowFadeFrom));
}

int texturePattern(const std::string& textureName) {
    if (textureName.empty()) return 0;
    std::string lower = textureName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("water") != std::string::npos) return 1;
    if (lower.find("arrow") != std::string::npos) return 2;
    return 3;
}

GlSceneRenderer::~GlSceneRenderer() {
    release(box_);
    release(cylinder_);
    release(plane_);
    release(ground_);
    release(sky_);
    release(shadow_);
    release(flakes_);
    release(droplets_);
    for (auto& [key, m] : models_) release(m);
    for (auto& [key, t] : terrains_) {
        if (t.texture) glDeleteTextures(1, &t.texture);
        release(t.patches);
    }
    for (auto& [name, id] : textures_) {
        if (id) glDeleteTextures(1, &id);
    }
    for (const SurfaceProgram& p : surfaces_)
        if (p.id) glDeleteProgram(p.id);
    for (unsigned p : {skyProgram_, snowProgram_, shadowProgram_, splashProgram_})
        if (p) glDeleteProgram(p);
}

std::string GlSceneRenderer::start() {
    std::string error;
    for (int kind = 0; kind < kSurfaces; ++kind) {
        SurfaceProgram& p = surfaces_[kind];
        p.id = link(kVertexShader, kFragmentShader, error, "#define SURFACE " + std::to_string(kind) + "\n");
        if (!p.id) return error;
        p.uModel = glGetUniformLocation(p.id, "uModel");
        p.uViewProj = glGetUniformLocation(p.id, "uViewProj");
        p.uColor = glGetUniformLocation(p.id, "uColor");
        p.uAlpha = glGetUniformLocation(p.id, "uAlpha");
        p.uOffset = glGetUniformLocation(p.id, "uOffset");
        p.uScale = glGetUniformLocation(p.id, "uScale");
        p.uTexture = glGetUniformLocation(p.id, "uTexture");
        p.uSnow = glGetUniformLocation(p.id, "uSnow");
        p.uFog = glGetUniformLocation(p.id, "uFog");
        p.uFogColor = glGetUniformLocation(p.id, "uFogColor");
    }
    skyProgram_ = link(kSkyVertexShader, kSkyFragmentShader, error);
    if (!skyProgram_) return error;
    snowProgram_ = link(kSnowVertexShader, kSnowFragmentShader, error);
    if (!snowProgram_) return error;
    shadowProgram_ = link(kShadowVertexShader, kShadowFragmentShader, error);
    if (!shadowProgram_) return error;
    splashProgram_ = link(kSplashVertexShader, kSplashFragmentShader, error);
    if (!splashProgram_) return error;
    uSplashViewProj_ = glGetUniformLocation(splashProgram_, "uViewProj");
    uSplashOrigin_ = glGetUniformLocation(splashProgram_, "uOrigin");
    uSplashAge_ = glGetUniformLocation(splashProgram_, "uAge");
    uSplashSize_ = glGetUniformLocation(splashProgram_, "uSize");
    uSplashAlpha_ = glGetUniformLocation(splashProgram_, "uAlpha");
    uShadowModel_ = glGetUniformLocation(shadowProgram_, "uModel");
    uShadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
    uShadowStrength_ = glGetUniformLocation(shadowProgram_, "uStrength");
    uShadowFog_ = glGetUniformLocation(shadowProgram_, "uFog");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    uSkyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
    uSkyLine_ = glGetUniformLocation(skyProgram_, "uLine");
    uSnowViewProj_ = glGetUniformLocation(snowProgram_, "uViewProj");
    uSnowEye_ = glGetUniformLocation(snowProgram_, "uEye");
    uSnowTime_ = glGetUniformLocation(snowProgram_, "uTime");
    uSnowRange_ = glGetUniformLocation(snowProgram_, "uRange");
    uSnowSize_ = glGetUniformLocation(snowProgram_, "uSize");
    box_ = upload(unitBox());
    cylinder_ = upload(unitCylinder(20));
    plane_ = upload(unitPlane());
    ground_ = upload(unitGrid(kTerrainCells));
    shadow_ = upload(shadowDisc(16));
    droplets_ = upload(dropletCloud(kDroplets));
    Geometry sky;
    sky.vertices = {{{-1, -1, 0}, {}, {}}, {{3, -1, 0}, {}, {}}, {{-1, 3, 0}, {}, {}}};
    sky.indices = {0, 1, 2};
    sky_ = upload(sky);
    return {};
}

GlSceneRenderer::Mesh GlSceneRenderer::upload(const Geometry& g) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(Vertex)),
                 g.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, paint)));
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(g.indices.size());
    if (!g.vertices.empty()) {
        Vec3 lo = g.vertices.front().position, hi = lo;
        for (const Vertex& v : g.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        m.centre = (lo + hi) * 0.5f;
        m.radius = (hi - lo).length() * 0.5f;
    }
    return m;
}

unsigned GlSceneRenderer::texture(const std::string& name) {
    if (name.empty()) return 0;
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second;
    unsigned id = 0;
    auto file = textureFiles_.find(name);
    if (file != textureFiles_.end()) {
        int w = 0, h = 0, channels = 0;
        stbi_set_flip_vertically_on_load(1);  // image rows top-down, texture rows bottom-up
        unsigned char* pixels = stbi_load(file->second.string().c_str(), &w, &h, &channels, 3);
        if (pixels) {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            stbi_image_free(pixels);
        }
    }
    textures_[name] = id;  // a missing or broken file is tried once, not every frame
    return id;
}

void GlSceneRenderer::release(Mesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = {};
}

void GlSceneRenderer::refreshTerrain(const TerrainData& data, TerrainMesh& t) {
    const SplatMap map = data.splatMap();
    const int w = map.width(), h = map.height(), layers = map.layers();
    const int tw = std::clamp(w, 1, kTerrainTexels), th = std::clamp(h, 1, kTerrainTexels);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 3);
    std::vector<float> cell(static_cast<std::size_t>(std::max(layers, 1)), 0.0f);
    for (int row = 0; row < th; ++row) {
        for (int col = 0; col < tw; ++col) {
            Vec3 c = splatLayerColor(0);
            if (w > 0 && h > 0 && layers > 0) {
                // The map's first index runs along x (texture columns), its second along z (rows).
                const int mi = std::min(w - 1, col * w / tw), mj = std::min(h - 1, row * h / th);
                for (int l = 0; l < layers; ++l) cell[static_cast<std::size_t>(l)] = map.at(mi, mj, l);
                c = splatCellColor(cell.data(), layers);
            }
            unsigned char* p = &rgb[(static_cast<std::size_t>(row) * static_cast<std::size_t>(tw) + col) * 3];
            p[0] = static_cast<unsigned char>(std::lround(clamp01(c.x) * 255));
            p[1] = static_cast<unsigned char>(std::lround(clamp01(c.y) * 255));
            p[2] = static_cast<unsigned char>(std::lround(clamp01(c.z) * 255));
        }
    }
    t.revision = data.revision();
    release(t.patches);
    // Painted in regions, a ground costs software OpenGL far less as patches of flat colour than
    // as a texture sampled at every pixel.
    const Geometry patches = groundPatches(rgb, tw, th, tw / kTerrainCells, kMaxGroundCuts);
    if (!patches.indices.empty()) {
        t.patches = upload(patches);
        if (t.texture) glDeleteTextures(1, &t.texture);
        t.texture = 0;
        return;
    }
    if (!t.texture) glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, tw, th, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // No mipmaps: the ground fills half the window, and trilinear filtering is what software
    // OpenGL spends most on; the painted areas are large enough not to shimmer.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlSceneRenderer::drawTerrains(const SceneDrawList& list, int& calls) {
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        bool used = false;
        for (const TerrainItem& t : list.terrains()) used = used || t.terrain->currentData() == it->first;
        if (!used) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            release(it->second.patches);
            it = terrains_.erase(it);
        } else {
            ++it;
        }
    }
    for (const TerrainItem& t : list.terrains()) {
        const TerrainData* data = t.terrain->currentData();
        TerrainMesh& mesh = terrains_[data];
        // Reading a large map costs more than the rest of the frame: only after a write (the
        // season fold at a level's start) or for another map.
        const bool replaced = mesh.owner.get() != t.terrain;
        if ((!mesh.texture && !mesh.patches.vao) || replaced || mesh.revision != data->revision()) {
            mesh.owner.reset(t.terrain);
            refreshTerrain(*data, mesh);
        }
        const bool flat = mesh.patches.vao != 0;
        const SurfaceProgram& p = useSurface(flat ? 0 : kTextured);
        setSurface(p, {t.model});
        const Mesh& drawn = flat ? mesh.patches : ground_;
        if (!flat) {
            glActiveTexture(GL_TEXTURE0);
            glUniform1i(p.uTexture, 0);
            glBindTexture(GL_TEXTURE_2D, mesh.texture);
        }
        glBindVertexArray(drawn.vao);
        glDrawElements(GL_TRIANGLES, drawn.indexCount, GL_UNSIGNED_INT, nullptr);
        ++calls;
    }
}

const GlSceneRenderer::Mesh& GlSceneRenderer::modelMesh(const DrawItem& item) {
    std::string key = item.modelName;
    if (ModelLibrary::fitsFootprint(item.modelName)) {
        // Footprints to the centimetre: a level has a handful of sizes, so a handful of meshes.
        key += "@" + std::to_string(std::lround(item.footprint.x * 100)) + "x" +
               std::to_string(std::lround(item.footprint.z * 100));
    }
    auto found = models_.find(key);
    if (found != models_.end()) return found->second;
    if (models_.size() >= kMaxModelMeshes) {
        for (auto& [k, m] : models_) release(m);  // content that keeps making sizes: start afresh
        models_.clear();
    }
    return models_[key] = upload(ModelLibrary::build(item.modelName, item.footprint).geometry);
}

void GlSceneRenderer::drawItem(const DrawItem& item, int& calls) {
    const bool isModel = !item.modelName.empty();
    const Mesh& mesh = isModel                                   ? modelMesh(item)
                       : item.shape == Renderer::Shape::Cylinder ? cylinder_
                       : item.shape == Renderer::Shape::Plane    ? plane_
                                                                 : box_;
    if (!volume_.sees(ViewVolume::around(item.model, mesh.centre, mesh.radius))) return;
    const unsigned tex = texture(item.texture);
    const int pattern = texturePattern(item.texture);
    const SurfaceProgram& p = useSurface(tex ? kTextured : pattern ? kTextured + pattern : 0);
    // Patterns repeat every few metres, however long the strip or wide the pond.
    const float sx = isModel ? item.footprint.x : columnLength(item.model, 0);
    const float sz = isModel ? item.footprint.z : columnLength(item.model, 2);
    setSurface(p, {item.model,
                   item.color,
                   item.alpha,
                   item.snow ? snowCover_ : 0.0f,
                   item.textureOffset,
                   {std::max(1.0f, sx / 4), std::max(1.0f, sz / 4)}});
    if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(p.uTexture, 0);
    }
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++calls;
}

void GlSceneRenderer::setSurface(const SurfaceProgram& p, const SurfaceParams& s) {
    glUniformMatrix4fv(p.uModel, 1, GL_FALSE, s.model.m.data());
    glUniform3f(p.uColor, s.color.x, s.color.y, s.color.z);
    glUniform1f(p.uAlpha, s.alpha);
    glUniform1f(p.uSnow, s.snow);
    glUniform2f(p.uOffset, s.offset.x, s.offset.y);
    glUniform2f(p.uScale, s.scale.x, s.scale.y);
}

const GlSceneRenderer::SurfaceProgram& GlSceneRenderer::useSurface(int kind) {
    kind = std::clamp(kind, 0, kSurfaces - 1);
    if (kind != currentSurface_) {
        glUseProgram(surfaces_[kind].id);
        currentSurface_ = kind;
    }
    return surfaces_[kind];
}

void GlSceneRenderer::drawShadows(const SceneDrawList& list, int& calls) {
    if (list.shadows().empty()) return;
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, viewProjection_.m.data());
    const float strength = kShadowAlpha * (1 - 0.35f * snowCover_);  // snow light is flat and soft
    glUniform2f(uShadowFog_, fog_.x, fog_.y);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindVertexArray(shadow_.vao);
    const Vec3 eye = list.view().eye;
    for (const ShadowItem& s : list.shadows()) {
        // A little wider than the caster and nudged away from the sun.
        const Vec3 at = s.centre + Vec3{0.25f, kShadowLift, 0.2f};
        const float fade = shadowFade(std::hypot(at.x - eye.x, at.z - eye.z));
        if (fade <= 0) continue;
        const Mat4 m = Mat4::trs(at, Quat::fromEuler({0, s.yawDegrees, 0}),
                                 {s.halfExtent.x * 2.8f, 1, s.halfExtent.y * 2.8f});
        if (!volume_.sees(ViewVolume::around(m, shadow_.centre, shadow_.radius))) continue;
        glUniformMatrix4fv(uShadowModel_, 1, GL_FALSE, m.m.data());
        glUniform1f(uShadowStrength_, strength * fade);
        glDrawElements(GL_TRIANGLES, shadow_.indexCount, GL_UNSIGNED_INT, nullptr);
        ++calls;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    currentSurface_ = -1;
}

void GlSceneRenderer::drawSky(const SkyLook& sky, int& calls) {
    if (horizonLine_ >= 1) return;  // looking down: the ground fills the view
    glUseProgram(skyProgram_);
    glUniform3f(uSkyHorizon_, sky.horizon.x, sky.horizon.y, sky.horizon.z);
    glUniform3f(uSkyZenith_, sky.zenith.x, sky.zenith.y, sky.zenith.z);
    glUniform1f(uSkyLine_, horizonLine_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(sky_.vao);
    glDrawElements(GL_TRIANGLES, sky_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++calls;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    currentSurface_ = -1;
}

void GlSceneRenderer::drawSplash(const SceneDrawList& list, int& calls) {
    if (!list.splash()) return;
    const SplashItem& s = *list.splash();
    const float fade = 1 - s.age / SceneDrawList::kSplashSeconds;
    // Foam on the water: a white disc spreading from the truck's size, fading as it goes. Below the
    // ground it shows only where the ground is cut away over the pond.
    {
        const float across = 3.5f + 6.0f * s.age;
        const Mat4 m = Mat4::trs({s.at.x, s.at.y + 0.02f, s.at.z}, {}, {across, 1, across});
        if (volume_.sees(ViewVolume::around(m, shadow_.centre, shadow_.radius))) {
            setSurface(useSurface(0), {m, {0.95f, 0.97f, 1.0f}, 0.75f * fade});
            glBindVertexArray(shadow_.vao);
            glDrawElements(GL_TRIANGLES, shadow_.indexCount, GL_UNSIGNED_INT, nullptr);
            ++calls;
        }
    }
    glUseProgram(splashProgram_);
    currentSurface_ = -1;
#ifdef GL_PROGRAM_POINT_SIZE  // OpenGL ES always takes the size from the shader
    glEnable(GL_PROGRAM_POINT_SIZE);
#endif
    glUniformMatrix4fv(uSplashViewProj_, 1, GL_FALSE, viewProjection_.m.data());
    glUniform3f(uSplashOrigin_, s.at.x, s.at.y, s.at.z);
    glUniform1f(uSplashAge_, s.age);
    glUniform1f(uSplashSize_, static_cast<float>(viewportHeight_) / 7.0f);
    glUniform1f(uSplashAlpha_, std::min(1.0f, 1.6f * fade));
    glBindVertexArray(droplets_.vao);
    glDrawElements(GL_POINTS, droplets_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++calls;
#ifdef GL_PROGRAM_POINT_SIZE
    glDisable(GL_PROGRAM_POINT_SIZE);
#endif
}

void GlSceneRenderer::drawSnow(const SceneDrawList& list, double seconds, int& calls) {
    const int want = look_ ? look_->snowflakes : WorldLook{}.snowflakes;
    if (snowCover_ < 0.5f || want <= 0) return;
    if (flakeCount_ != want) {
        release(flakes_);
        flakes_ = upload(flakeCloud(want));
        flakeCount_ = want;
    }
    const ViewSetup& v = list.view();
    glUseProgram(snowProgram_);
#ifdef GL_PROGRAM_POINT_SIZE  // OpenGL ES always takes the size from the shader
    glEnable(GL_PROGRAM_POINT_SIZE);
#endif
    glUniformMatrix4fv(uSnowViewProj_, 1, GL_FALSE, viewProjection_.m.data());
    glUniform3f(uSnowEye_, v.eye.x, v.eye.y, v.eye.z);
    glUniform1f(uSnowTime_, static_cast<float>(std::fmod(seconds, 10000.0)));
    glUniform3f(uSnowRange_, kSnowRange.x, kSnowRange.y, kSnowRange.z);
    glUniform1f(uSnowSize_, static_cast<float>(viewportHeight_) / 14.0f);
    glBindVertexArray(flakes_.vao);
    glDrawElements(GL_POINTS, flakes_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++calls;
#ifdef GL_PROGRAM_POINT_SIZE
    glDisable(GL_PROGRAM_POINT_SIZE);
#endif
    currentSurface_ = -1;
}

int GlSceneRenderer::draw(const SceneDrawList& list, int width, int height, double seconds) {
    snowCover_ = list.snowCover();
    const WorldLook fallback;
    const WorldLook& look = look_ ? *look_ : fallback;
    const SkyLook sky = mixSky(look.summer, look.winter, snowCover_);
    glViewport(0, 0, width, height);
    glClearColor(sky.horizon.x, sky.horizon.y, sky.horizon.z, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!surfaces_[0].id || width <= 0 || height <= 0) return 0;
    viewportHeight_ = height;

    const ViewSetup& v = list.view();
    const Mat4 mirror = mirrorX();
    const Vec3 eye{-v.eye.x, v.eye.y, v.eye.z}, target{-v.target.x, v.target.y, v.target.z};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    viewProjection_ = Mat4::perspective(v.fieldOfView, aspect, 0.3f, 600.0f) *
                      Mat4::lookAt(eye, target, {0, 1, 0}) * mirror;
    {
        Vec3 ahead = v.target - v.eye;
        ahead.y = 0;
        ahead = ahead.length() > 1e-4f ? ahead.normalized() : Vec3{0, 0, 1};
        const Vec3 far = v.eye + ahead * 500.0f;
        horizonLine_ = viewProjection_.clipW(far) > 0 ? viewProjection_.transformPoint(far).y : -1.0f;
    }
    fog_ = {sky.fogStart, sky.fogEnd};
    // Beyond the fog's end everything is the horizon's colour, which the sky is there already.
    volume_ = ViewVolume(viewProjection_, sky.fogEnd > sky.fogStart ? sky.fogEnd : 600.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the mirror turns counter-clockwise faces clockwise
    glDisable(GL_BLEND);
    for (const SurfaceProgram& p : surfaces_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProjection_.m.data());
        glUniform2f(p.uFog, sky.fogStart, sky.fogEnd);
        glUniform3f(p.uFogColor, sky.horizon.x, sky.horizon.y, sky.horizon.z);
    }
    currentSurface_ = -1;
    int calls = 0;

    // Over a sunken model (a pond) the ground is cut away: its footprint marks the stencil, and the
    // ground and everything that lies flat on it are drawn only where the stencil is clear.
    bool holes = false;
    for (const DrawItem& item : list.items()) holes = holes || item.sunken;
    if (holes) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(plane_.vao);
        const SurfaceProgram& plain = useSurface(0);
        for (const DrawItem& item : list.items()) {
            if (!item.sunken) continue;
            const Mat4 m = item.model * Mat4::trs({}, {}, {item.footprint.x, 1, item.footprint.z});
            if (!volume_.sees(ViewVolume::around(m, plane_.centre, plane_.radius))) continue;
            glUniformMatrix4fv(plain.uModel, 1, GL_FALSE, m.m.data());
            glDrawElements(GL_TRIANGLES, plane_.indexCount, GL_UNSIGNED_INT, nullptr);
            ++calls;
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    // The sky first, where nothing is drawn yet.
    drawSky(sky, calls);
    auto onGroundOnly = [&](bool on) {
        if (holes) glStencilFunc(on ? GL_NOTEQUAL : GL_ALWAYS, 1, 0xff);
    };

    // Opaque shapes, then the ground (after them, so the depth test skips the ground they hide,
    // which matters for software OpenGL), the shadows on the ground, then the see-through trigger
    // volumes over all of them, and the snow.
    for (const DrawItem& item : list.items()) {
        if (item.alpha < 1) continue;
        onGroundOnly(item.modelName.empty() && item.shape == Renderer::Shape::Plane);
        drawItem(item, calls);
    }
    onGroundOnly(true);
    drawTerrains(list, calls);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawShadows(list, calls);
    onGroundOnly(false);
    for (const DrawItem& item : list.items()) {
        if (item.alpha < 1) drawItem(item, calls);
    }
    drawSplash(list, calls);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    drawSnow(list, seconds, calls);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

}  // namespace haulroad::present
