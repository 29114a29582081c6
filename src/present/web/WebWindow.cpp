#include "present/web/WebWindow.h"

#include <emscripten.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "present/GlApi.h"

namespace haulroad::present::web {

WebWindow::~WebWindow() {
    if (uiReady_) {
        ui_.stop();
        ImGui::DestroyContext();
    }
    for (const Fence& f : inFlight_) glDeleteSync(static_cast<GLsync>(f.sync));
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebWindow::swap() {
    if (GLsync s = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
        inFlight_.push_back({s, emscripten_get_now()});
}

bool WebWindow::readyForFrame() {
    // A fence that never signals (a lost context) must not stop the page for good.
    constexpr double kGiveUpMs = 500;
    const double now = emscripten_get_now();
    while (!inFlight_.empty()) {
        const Fence f = inFlight_.front();
        // A zero timeout: WebGL answers from what the GPU process last reported, without waiting.
        const GLenum status = glClientWaitSync(static_cast<GLsync>(f.sync), 0, 0);
        if (status == GL_TIMEOUT_EXPIRED && now - f.issued < kGiveUpMs) break;
        glDeleteSync(static_cast<GLsync>(f.sync));
        inFlight_.pop_front();
    }
    return inFlight_.size() < kFramesAhead;
}

std::string WebWindow::open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.stencil = true;
    // Multisampling and a kept drawing buffer each cost a full-screen pass a frame on a phone (and
    // under software rendering); a screenshot reads the pixels right after drawing them instead.
    attrs.antialias = false;
    attrs.preserveDrawingBuffer = false;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context("#canvas", &attrs);
    if (context_ <= 0) return "this browser offers no WebGL 2";
    emscripten_webgl_make_context_current(context_);
    fitCanvas(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing to keep between visits
    ImGui::StyleColorsDark();
    io.BackendRendererName = "haulroad-webgl2";
    if (std::string why = ui_.start(); !why.empty()) return why;
    uiReady_ = true;
    return {};
}

double WebWindow::devicePixelRatio() {
    const double r = emscripten_get_device_pixel_ratio();
    return std::isfinite(r) ? std::clamp(r, 0.5, 4.0) : 1.0;
}

void WebWindow::fitCanvas(double ratio) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    ratio_ = std::isfinite(ratio) ? std::clamp(ratio, 0.25, 4.0) : 1.0;
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio_)));
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size("#canvas", w, h);
        width_ = w;
        height_ = h;
    }
}

bool WebWindow::previousFrameDrawn() {
    if (inFlight_.empty()) return true;
    const GLenum status = glClientWaitSync(static_cast<GLsync>(inFlight_.back().sync), 0, 0);
    return status != GL_TIMEOUT_EXPIRED;
}

void WebWindow::beginUiFrame() {
    // A GPU that keeps up is never waited for. One that is behind is waited for once, here,
    // between the scene and the UI: the page then sleeps until its GPU is free rather than spin
    // through frame callbacks that play nothing, and the GPU draws the UI while the next frame's
    // logic runs. Measured under software rendering (bench/web/frame.mjs), this plays the most
    // frames; a state query is the one wait WebGL has (its fences cannot be waited on).
    if (!previousFrameDrawn()) {
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
    }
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
    // The fonts are loaded once the presenter starts, after the context: uploaded before the
    // first frame that draws with them, and again should they ever change.
    if (!io.Fonts->IsBuilt() || !io.Fonts->TexID) ui_.uploadFonts();
    ImGui::NewFrame();
}

void WebWindow::renderUi() {
    ImGui::Render();
    if (const ImDrawData* data = ImGui::GetDrawData()) ui_.render(*data, width_, height_);
}

}  // namespace haulroad::present::web
