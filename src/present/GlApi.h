// The OpenGL the renderer draws with: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in
// the browser. The renderer uses only what both have; its shaders are written once, in GLSL 3.30,
// and glslForContext() gives each context its own first line.
#pragma once

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace haulroad::present {

/// `source` as the current context compiles it: a first line "#version 330 core" stays on the
/// desktop and becomes "#version 300 es" with float and int precision in the browser.
inline std::string glslForContext(const char* source) {
    std::string text(source);
#ifdef __EMSCRIPTEN__
    const std::string desktop = "#version 330 core";
    if (text.compare(0, desktop.size(), desktop) == 0)
        text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;");
#endif
    return text;
}

}  // namespace haulroad::present
