/*
 * Turns the UI library's draw lists into indexed WebGL draws with one program, one vertex array
 * and two buffers that are refilled each frame. start() must succeed before anything is drawn, and
 * uploadFonts() must give the atlas a texture, whose id travels through the library and comes back
 * in each draw command. render() joins all lists into the two buffers, then walks the commands in
 * the same order to find each one's place in them. stop() releases the GL objects while the
 * context still lives.
 */
#include "present/web/WebUiRenderer.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "present/GlApi.h"

namespace haulroad::present::web {
namespace {

// The locations 0, 1 and 2 are the attribute indices that start() enables and render() points at
// the vertex fields; change them together.
const char* kVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Shapes without a picture work here too: the library points their uv at a white texel of the
// atlas, so the product is the plain vertex colour.
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Returns 0, which GL never gives a real shader, after writing the driver's log to `error`; on
// success `error` is left alone.
unsigned compile(unsigned kind, const char* source, std::string& error) {
    const unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("the UI's shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Deletes no GL objects, since the context may already be gone by now; the owner calls stop()
// before that.
WebUiRenderer::~WebUiRenderer() = default;

std::string WebUiRenderer::start() {
    std::string error;
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertex, error);
    if (!vs) return error;
    const unsigned fs = compile(GL_FRAGMENT_SHADER, kFragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return error;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A shader attached to a program is only marked for deletion here and goes when the program
    // does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) return "the UI's program does not link";
    uProjection_ = glGetUniformLocation(program_, "uProjection");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer and the enabled attributes, so render() gets
    // both back by binding vao_. The GL_ARRAY_BUFFER binding is not part of it, which is why
    // render() binds vbo_ again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    for (unsigned a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glBindVertexArray(0);
    return {};
}

void WebUiRenderer::uploadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // A later call refills the same texture, so the id the library holds stays valid.
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
}

void WebUiRenderer::render(const ImDrawData& data, int width, int height) {
    // With program_ at 0, before start() or after stop(), nothing is drawn and no GL state is
    // touched.
    if (!program_ || width <= 0 || height <= 0 || data.TotalVtxCount <= 0) return;
    // Every list's vertices and indices in one upload each; a list's draws point the attributes
    // at its own vertices (WebGL 2 has no base vertex for the 16-bit indices to add to).
    static_assert(sizeof(ImDrawIdx) == 2, "the UI's indices are drawn as 16-bit");
    std::vector<ImDrawVert> vertices;
    std::vector<ImDrawIdx> indices;
    vertices.reserve(static_cast<std::size_t>(data.TotalVtxCount));
    indices.reserve(static_cast<std::size_t>(data.TotalIdxCount));
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        vertices.insert(vertices.end(), list.VtxBuffer.begin(), list.VtxBuffer.end());
        indices.insert(indices.end(), list.IdxBuffer.begin(), list.IdxBuffer.end());
    }

    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour is mixed by the source's alpha, while alpha itself adds up as a + dst * (1 - a), so
    // an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    // Top and bottom are swapped against GL's y. For a display of 800 x 600 at 0, 0, y = 0 maps to
    // (0 + 600) / (600 - 0) = 1, the top, and y = 600 to -2 + 1 = -1; x = 800 maps to 2 - 1 = 1.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Canvas pixels from the top-left corner to clip space, column by column.
    // clang-format off
    const float projection[16] = {
        2 / (r - l),       0,                 0,  0,
        0,                 2 / (t - b),       0,  0,
        0,                 0,                 -1, 0,
        (r + l) / (l - r), (t + b) / (b - t), 0,  1,
    };
    // clang-format on
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ImDrawVert)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(ImDrawIdx)),
                 indices.data(), GL_STREAM_DRAW);

    const ImVec2 offset = data.DisplayPos, scale = data.FramebufferScale;
    std::size_t firstVertex = 0, firstIndex = 0;
    // No real offset equals SIZE_MAX, so the first draw always sets the attribute pointers.
    std::size_t pointedAt = SIZE_MAX;
    unsigned bound = 0;
    // The attributes point at the vertices a draw's indices count from.
    const auto point = [](std::size_t at) {
        // With a buffer bound, GL reads this "pointer" as a byte offset into vbo_.
        const auto field = [at](std::size_t offset) {
            return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(at + offset));
        };
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), field(offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), field(offsetof(ImDrawVert, uv)));
        // Normalised: the colour's bytes from 0 to 255 reach the shader as 0 to 1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                              field(offsetof(ImDrawVert, col)));
    };
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // The game adds no callbacks; the library's own one asks for the state again.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            // The clip rectangle is in display coordinates, as x0, y0, x1, y1 rather than a
            // position and a size.
            const float x0 = (cmd.ClipRect.x - offset.x) * scale.x,
                        y0 = (cmd.ClipRect.y - offset.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - offset.x) * scale.x,
                        y1 = (cmd.ClipRect.w - offset.y) * scale.y;
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            // GL's scissor counts from the bottom edge: on a canvas 600 high, a clip from y 100 to
            // 150 starts at 600 - 150 = 450 and is 50 high.
            glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(height) - y1),
                      static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
            // Indices count from their own list's vertices. After lists with 100 vertices, a
            // command with VtxOffset 0 and 20-byte vertices points at byte 2000; commands that
            // share a start skip the call.
            if (const std::size_t at = (firstVertex + cmd.VtxOffset) * sizeof(ImDrawVert); at != pointedAt) {
                point(at);
                pointedAt = at;
            }
            const auto texture = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID()));
            if (texture != bound) {
                glBindTexture(GL_TEXTURE_2D, texture);
                bound = texture;
            }
            // The last argument is a byte offset into the index buffer: firstIndex 300 and
            // IdxOffset 6 give 306 * 2 = 612.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(
                               (firstIndex + cmd.IdxOffset) * sizeof(ImDrawIdx))));
        }
        // Must advance in the order the lists were joined above, or later lists would draw with
        // other lists' vertices.
        firstVertex += static_cast<std::size_t>(list.VtxBuffer.Size);
        firstIndex += static_cast<std::size_t>(list.IdxBuffer.Size);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Zeroing the names makes a second call do nothing and makes render() return at once.
void WebUiRenderer::stop() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    fontTexture_ = vbo_ = ebo_ = vao_ = program_ = 0;
}

}  // namespace haulroad::present::web
