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

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

WindowPresenter::WindowPresenter(DesktopWindow& window, Engine& engine) : window_(window), engine_(engine) {}

std::string WindowPresenter::start() {
    if (!window_.isOpen()) return "the window is not open";
    std::string error = renderer_.start();
    started_ = error.empty();
    lastPresent_ = std::chrono::steady_clock::now();
    return error;
}

void WindowPresenter::render() {
    if (!started_) return;
    const auto begin = std::chrono::steady_clock::now();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    drawList_.collect(engine_);
    stats_.drawCalls = renderer_.draw(drawList_, w, h);

    window_.beginUiFrame();
    uiTree_.collect(engine_);
    painter_.draw(uiTree_, w, h, acceptClicks_);
    overlays_.draw(w, h, wallSeconds());
    if (debugOverlay_) drawDebugOverlay();
    window_.renderUi();
    stats_.renderMs = millisecondsSince(begin);
}

void WindowPresenter::present() {
    render();
    window_.swap();
    stats_.frameMs = millisecondsSince(lastPresent_);
    lastPresent_ = std::chrono::steady_clock::now();
    ++stats_.frames;
}

std::string WindowPresenter::screenshot(const std::string& path) {
    if (!started_) return "there is no window to take a screenshot of";
    render();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (w <= 0 || h <= 0) return "the window has no size";
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    window_.swap();
    // OpenGL rows run bottom-up, image files top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3))
        return "cannot write the screenshot " + path;
    return {};
}

void WindowPresenter::drawDebugOverlay() {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    ImGui::Begin("###debug", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::Text("frame %.2f ms (%.0f fps)", stats_.frameMs,
                stats_.frameMs > 0 ? 1000.0 / stats_.frameMs : 0.0);
    ImGui::Text("render %.2f ms, %d draw calls", stats_.renderMs, stats_.drawCalls);
    ImGui::Text("scene %s, frame %lld", engine_.activeSceneName().c_str(),
                static_cast<long long>(engine_.frameCount()));
    ImGui::Text("view %s", drawList_.view().fromSceneCamera ? "main camera" : "chase");
    ImGui::End();
}

}  // namespace haulroad::present
