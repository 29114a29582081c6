#include "present/GlSceneRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <stb_image.h>

#include "platform/engine/Terrain.h"
#include "platform/engine/TerrainData.h"

namespace haulroad::present {
namespace {

constexpr Vec3 kSky{0.55f, 0.72f, 0.9f};

// Light and fog are worked out per vertex: the faces are flat and the sun is a direction, so this
// is exact for them, and it keeps the per-pixel work, which software OpenGL pays most for, small.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uOffset;
uniform vec2 uScale;
out vec2 vUv;
out vec3 vColor;
out float vLight;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uModel) * aNormal);
    vec3 sun = normalize(vec3(-0.4, 0.85, -0.35));
    vLight = 0.45 + 0.55 * max(dot(n, sun), 0.0);
    vUv = aUv * uScale + uOffset;
    vColor = aColor;
    gl_Position = uViewProj * world;
    vFog = clamp((gl_Position.w - 120.0) / 260.0, 0.0, 0.85);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec3 vColor;
in float vLight;
in float vFog;
uniform vec3 uColor;
uniform float uAlpha;
uniform int uPattern;
uniform int uUseVertexColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec3 base = uUseVertexColor == 1 ? vColor * uColor : uColor;
    if (uUseTexture == 1) base *= texture(uTexture, vUv).rgb;
    float shade = 1.0;
    if (uPattern == 1) {
        shade = 0.85 + 0.15 * sin(vUv.y * 18.0 + sin(vUv.x * 9.0) * 1.5);
    } else if (uPattern == 2) {
        float chevron = fract(vUv.y * 3.0 - abs(vUv.x - 0.5));
        shade = chevron < 0.35 ? 1.35 : 0.9;
    } else if (uPattern == 3) {
        shade = mod(floor(vUv.x * 4.0) + floor(vUv.y * 4.0), 2.0) < 1.0 ? 1.0 : 0.9;
    }
    fragColor = vec4(mix(base * shade * vLight, vec3(0.55, 0.72, 0.9), vFog), uAlpha);
}
)";

unsigned compile(GLenum kind, const char* source, std::string& error) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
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
    for (auto& [key, t] : terrains_) {
        if (t.texture) glDeleteTextures(1, &t.texture);
    }
    for (auto& [name, id] : textures_) {
        if (id) glDeleteTextures(1, &id);
    }
    if (program_) glDeleteProgram(program_);
}

std::string GlSceneRenderer::start() {
    std::string error;
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return error;
    const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return error;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) return "shader program does not link";
    uModel_ = glGetUniformLocation(program_, "uModel");
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uAlpha_ = glGetUniformLocation(program_, "uAlpha");
    uPattern_ = glGetUniformLocation(program_, "uPattern");
    uOffset_ = glGetUniformLocation(program_, "uOffset");
    uScale_ = glGetUniformLocation(program_, "uScale");
    uUseVertexColor_ = glGetUniformLocation(program_, "uUseVertexColor");
    uUseTexture_ = glGetUniformLocation(program_, "uUseTexture");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    box_ = upload(unitBox());
    cylinder_ = upload(unitCylinder(20));
    plane_ = upload(unitPlane());
    ground_ = upload(unitGrid(kTerrainCells));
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
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(g.indices.size());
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
    t.revision = data.revision();
}

void GlSceneRenderer::drawTerrains(const SceneDrawList& list, int& calls) {
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        bool used = false;
        for (const TerrainItem& t : list.terrains()) used = used || t.terrain->currentData() == it->first;
        if (!used) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = terrains_.erase(it);
        } else {
            ++it;
        }
    }
    glUniform1i(uUseVertexColor_, 0);
    glUniform1i(uUseTexture_, 1);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(uPattern_, 0);
    glUniform1f(uAlpha_, 1);
    glUniform3f(uColor_, 1, 1, 1);
    glUniform2f(uOffset_, 0, 0);
    glUniform2f(uScale_, 1, 1);
    for (const TerrainItem& t : list.terrains()) {
        const TerrainData* data = t.terrain->currentData();
        TerrainMesh& mesh = terrains_[data];
        // Reading a large map costs more than the rest of the frame: only after a write (the
        // season fold at a level's start) or for another map.
        const bool replaced = mesh.owner.get() != t.terrain;
        if (!mesh.texture || replaced || mesh.revision != data->revision()) {
            mesh.owner.reset(t.terrain);
            refreshTerrain(*data, mesh);
        }
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, t.model.m.data());
        glBindTexture(GL_TEXTURE_2D, mesh.texture);
        glBindVertexArray(ground_.vao);
        glDrawElements(GL_TRIANGLES, ground_.indexCount, GL_UNSIGNED_INT, nullptr);
        ++calls;
    }

    glUniform1i(uUseTexture_, 0);
}

int GlSceneRenderer::draw(const SceneDrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kSky.x, kSky.y, kSky.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!program_ || width <= 0 || height <= 0) return 0;

    const ViewSetup& v = list.view();
    const Mat4 mirror = mirrorX();
    const Vec3 eye{-v.eye.x, v.eye.y, v.eye.z}, target{-v.target.x, v.target.y, v.target.z};
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    viewProjection_ = Mat4::perspective(v.fieldOfView, aspect, 0.3f, 600.0f) *
                      Mat4::lookAt(eye, target, {0, 1, 0}) * mirror;

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the mirror turns counter-clockwise faces clockwise
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection_.m.data());
    int calls = 0;

    // Opaque shapes, then the ground (after them, so the depth test skips the ground they hide,
    // which matters for software OpenGL), then the see-through trigger volumes over both.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            drawTerrains(list, calls);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (const DrawItem& item : list.items()) {
            if ((item.alpha < 1) != (pass == 1)) continue;
            const Mesh& mesh = item.shape == Renderer::Shape::Cylinder ? cylinder_
                               : item.shape == Renderer::Shape::Plane  ? plane_
                                                                       : box_;
            glUniformMatrix4fv(uModel_, 1, GL_FALSE, item.model.m.data());
            glUniform3f(uColor_, item.color.x, item.color.y, item.color.z);
            glUniform1f(uAlpha_, item.alpha);
            const unsigned tex = texture(item.texture);
            glUniform1i(uUseTexture_, tex ? 1 : 0);
            if (tex) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, tex);
                glUniform1i(uTexture_, 0);
            }
            glUniform1i(uPattern_, tex ? 0 : texturePattern(item.texture));
            glUniform2f(uOffset_, item.textureOffset.x, item.textureOffset.y);
            // Patterns repeat every few metres, however long the strip.
            glUniform2f(uScale_, std::max(1.0f, columnLength(item.model, 0) / 4),
                        std::max(1.0f, columnLength(item.model, 2) / 4));
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
            ++calls;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

}  // namespace haulroad::present
