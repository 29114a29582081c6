#include "present/web/WebWindow.h"

#include <emscripten.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>

#include "present/GlApi.h"

namespace haulroad::present::web {

WebWindow::~WebWindow() {
    if (uiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

std::string WebWindow::open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.stencil = true;
    attrs.antialias = true;
    attrs.preserveDrawingBuffer = true;  // so that a test's screenshot sees the last frame
    context_ = emscripten_webgl_create_context("#canvas", &attrs);
    if (context_ <= 0) return "this browser offers no WebGL 2";
    emscripten_webgl_make_context_current(context_);
    fitCanvas();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing to keep between visits
    ImGui::StyleColorsDark();
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) return "the UI cannot draw with this WebGL";
    uiReady_ = true;
    return {};
}

void WebWindow::fitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    ratio_ = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio_)));
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size("#canvas", w, h);
        width_ = w;
        height_ = h;
    }
}

void WebWindow::beginUiFrame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // The UI is laid out in the canvas's pixels: its text grows with the pixel ratio, as on the
    // desktop at the same physical size.
    io.FontGlobalScale = static_cast<float>(std::max(1.0, ratio_));
    const double now = emscripten_get_now() / 1000.0;
    io.DeltaTime =
        lastUiTime_ > 0 ? static_cast<float>(std::clamp(now - lastUiTime_, 1e-4, 0.25)) : 1.0f / 60;
    lastUiTime_ = now;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
}

void WebWindow::renderUi() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace haulroad::present::web
