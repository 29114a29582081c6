#include "present/WindowPresenter.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <vector>

#include "platform/engine/Engine.h"

namespace haulroad::present {
namespace {

double millisecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

WindowPresenter::WindowPresenter(DesktopWindow& window) : window_(window) {
    drawList_.setLook(&look_);
    renderer_.setLook(&look_);
}

std::string WindowPresenter::start(Engine& engine) {
    if (!window_.isOpen()) return "the window is not open";
    if (std::string error = renderer_.start(); !error.empty()) return error;
    started_ = true;
    engine.immediateUi().setBackend(this);
    lastPresent_ = std::chrono::steady_clock::now();
    return {};
}

void WindowPresenter::stop(Engine& engine) {
    engine.immediateUi().setBackend(nullptr);
    started_ = false;
}

void WindowPresenter::drawScene(Engine& engine) {
    frameBegin_ = std::chrono::steady_clock::now();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    drawList_.collect(engine);
    stats_.drawCalls = renderer_.draw(drawList_, w, h, engine.unscaledTime());
    window_.beginUiFrame();
    uiTree_.collect(engine);
    painter_.draw(uiTree_, w, h, acceptClicks_);
    inFrame_ = true;
}

void WindowPresenter::finishUi(Engine& engine) {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    overlays_.draw(w, h, engine.unscaledTime());
    if (debugOverlay_) drawDebugOverlay(engine);
    window_.renderUi();
    inFrame_ = false;
    stats_.renderMs = millisecondsSince(frameBegin_);
}

void WindowPresenter::beginFrame(Engine& engine) {
    if (!started_) return;
    drawScene(engine);
}

void WindowPresenter::endFrame(Engine& engine) {
    if (!started_ || !inFrame_) return;
    finishUi(engine);
    window_.swap();
    stats_.frameMs = millisecondsSince(lastPresent_);
    lastPresent_ = std::chrono::steady_clock::now();
    ++stats_.frames;
    if (afterFrame_) afterFrame_();
}

bool WindowPresenter::button(const ImmediateButton& b) {
    if (!inFrame_) return false;
    // The hooks give screen pixels from the top-left corner; the window's pixels are those.
    ImGui::SetNextWindowPos(ImVec2(b.x, b.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(b.w + 16, b.h + 16), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0);
    const std::string id = "###immediate" + b.label + std::to_string(b.x) + "," + std::to_string(b.y);
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar);
    const bool pressed = ImGui::Button(b.label.c_str(), ImVec2(b.w, b.h)) && acceptClicks_;
    ImGui::End();
    return pressed;
}

std::string WindowPresenter::screenshot(Engine& engine, const ShotFolder& folder, const std::string& name) {
    if (!started_) return "there is no window to take a screenshot of";
    drawScene(engine);
    const bool accept = acceptClicks_;
    acceptClicks_ = false;  // redrawn buttons are pictures only; the frame already took its presses
    for (const ImmediateButton& b : engine.immediateUi().lastPass()) button(b);
    acceptClicks_ = accept;
    finishUi(engine);
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (w <= 0 || h <= 0) return "the window has no size";
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    window_.swap();
    // OpenGL rows run bottom-up, image files top-down.
    stbi_flip_vertically_on_write(1);
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 3, pixels.data(), w * 3))
        return "cannot encode the screenshot " + name;
    return folder.write(name, png);
}

void WindowPresenter::drawDebugOverlay(Engine& engine) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("###debug", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::Text("frame %.2f ms (%.0f fps)", stats_.frameMs,
                stats_.frameMs > 0 ? 1000.0 / stats_.frameMs : 0.0);
    ImGui::Text("render %.2f ms, %d draw calls", stats_.renderMs, stats_.drawCalls);
    ImGui::Text("scene %s, frame %lld", engine.activeSceneName().c_str(),
                static_cast<long long>(engine.frameCount()));
    ImGui::Text("view %s", drawList_.view().fromSceneCamera ? "main camera" : "chase");
    ImGui::End();
}

}  // namespace haulroad::present
