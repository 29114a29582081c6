/*
 * Each shown frame is built in two halves. drawScene reads the scene into drawList_, renders it,
 * opens the UI frame and paints the scene's panels; finishUi adds the overlays and renders the UI.
 * Between the two inFrame_ is true, and only then does button() draw immediate-mode buttons.
 * beginFrame and endFrame run the halves around an engine pass, while redraw and screenshot run
 * both themselves and draw the last pass's buttons again. Presses on those buttons wait in
 * immediatePresses_ until present() hands them to the engine.
 */
#include "present/WindowPresenter.h"

#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/engine/Engine.h"
#include "present/GlApi.h"
#include "present/ScreenshotLayout.h"

namespace haulroad::present {
namespace {

double millisecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// Both get the address of look_, not its contents. setWorldLook assigns into this same member and
// does not call setLook again.
WindowPresenter::WindowPresenter(PresentWindow& window) : window_(window) {
    drawList_.setLook(&look_);
    renderer_.setLook(&look_);
}

// started_ is set only after the renderer has started and the fonts are loaded. After a failed
// first start it stays false, so beginFrame, endFrame and redraw return at once and screenshot
// answers with an error text.
std::string WindowPresenter::start(Engine& engine) {
    if (!window_.isOpen()) return "the window is not open";
    if (std::string error = renderer_.start(); !error.empty()) return error;
    UiPainter::loadFonts();
    started_ = true;
    engine.immediateUi().setBackend(this);
    // Gives the first present() a real starting point; from the default time point the first
    // frameMs would span the clock's whole age.
    lastPresent_ = std::chrono::steady_clock::now();
    return {};
}

void WindowPresenter::stop(Engine& engine) {
    engine.immediateUi().setBackend(nullptr);
    uiTextures_.release();
    started_ = false;
}

void WindowPresenter::drawScene(Engine& engine) {
    frameBegin_ = std::chrono::steady_clock::now();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    drawList_.collect(engine);
    stats_.drawCalls = renderer_.draw(drawList_, w, h, engine.unscaledTime());
    window_.beginUiFrame();
    const ViewSetup& view = drawList_.view();
    // The last argument is the view on the ground plane: x and z of the eye, then x and z of the
    // target, without the heights.
    uiTree_.collect(engine, w, h, UiPainter::measure, {view.eye.x, view.eye.z, view.target.x, view.target.z});
    // The held and focused marks go onto the tree just collected, so they must come after collect
    // and before the painter reads the tree.
    uiTree_.markHeld(heldControls_);
    uiTree_.markFocused(showPadFocus_ ? padFocus_.name() : std::string());
    painter_.draw(uiTree_, w, h, acceptClicks_, uiTextures_);
    inFrame_ = true;
}

void WindowPresenter::finishUi(Engine& engine) {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    overlays_.draw(w, h, engine.unscaledTime());
    if (debugOverlay_) drawDebugOverlay(engine);
    window_.renderUi();
    inFrame_ = false;
    // Taken before the swap, so waiting for the display is not counted. In a stepped frame it does
    // include what the engine runs between beginFrame and endFrame.
    stats_.renderMs = millisecondsSince(frameBegin_);
}

void WindowPresenter::beginFrame(Engine& engine) {
    if (!started_) return;
    drawScene(engine);
}

// Without the inFrame_ check, finishUi could render a UI frame that drawScene never opened.
void WindowPresenter::endFrame(Engine& engine) {
    if (!started_ || !inFrame_) return;
    finishUi(engine);
    present(engine);
    if (afterFrame_) afterFrame_();
}

void WindowPresenter::present(Engine& engine) {
    window_.swap();
    stats_.frameMs = millisecondsSince(lastPresent_);
    lastPresent_ = std::chrono::steady_clock::now();
    ++stats_.frames;
    for (std::string& label : immediatePresses_) engine.immediateUi().pressNext(std::move(label));
    immediatePresses_.clear();
}

void WindowPresenter::redraw(Engine& engine) {
    if (!started_) return;
    drawScene(engine);
    for (const ImmediateButton& b : engine.immediateUi().lastPass()) button(b);
    finishUi(engine);
    present(engine);
}

// The result is false even for a press: the label is kept and reaches the game through pressNext,
// so stepped and repeated frames take presses the same way.
bool WindowPresenter::button(const ImmediateButton& b) {
    if (!inFrame_) return false;
    // The hooks give screen pixels from the top-left corner; the window's pixels are those.
    ImGui::SetNextWindowPos(ImVec2(b.x, b.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(b.w + 16, b.h + 16), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0);
    // ImGui makes the window's identity from the text after "###". Label and position together
    // keep two buttons with the same label apart.
    const std::string id = "###immediate" + b.label + std::to_string(b.x) + "," + std::to_string(b.y);
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar);
    // ImGui::Button stands first in the condition so that the button is drawn even while clicks
    // are not accepted.
    const bool pressed = ImGui::Button(b.label.c_str(), ImVec2(b.w, b.h)) && acceptClicks_;
    ImGui::End();
    // The press reaches the game in the next pass, whether this frame ran a step or only showed
    // the last one again.
    if (pressed) immediatePresses_.push_back(b.label);
    return false;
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
    // Checked only after finishUi, so that this return does not leave the UI frame open.
    if (w <= 0 || h <= 0) return "the window has no size";
    // RGBA is the one format every context reads back (WebGL 2 refuses RGB); the file keeps RGB.
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<unsigned char> pixels(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // The pixels are read before the swap, because the back buffer's contents are undefined after
    // it.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Swaps directly instead of through present(), so the shot adds nothing to stats_.frames or
    // frameMs, and presses already waiting stay for the next present().
    window_.swap();
    // Packs RGBA to RGB within the same buffer. Going forwards is safe because a write never
    // passes its read: pixel 2 moves from bytes 8-10 to bytes 6-8.
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
    }
    pixels.resize(count * 3);
    // OpenGL rows run bottom-up, image files top-down.
    stbi_flip_vertically_on_write(1);
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 3, pixels.data(), w * 3))
        return "cannot encode the screenshot " + name;
    // The layout is written only once the image is, so a failed image write does not go on to
    // produce a layout.
    if (std::string why = folder.write(name, png); !why.empty()) return why;
    const DrawnWorld world = describeDrawnWorld(drawList_, renderer_.viewProjection(), w, h);
    return writeScreenshotLayout(folder, name,
                                 screenshotLayoutJson(uiTree_, w, h, drawnOverTheUi(engine), &world));
}

// Null means the lookup found no such button. True means only that the click was queued; the
// button's action has not run yet.
bool WindowPresenter::press(const UiElement* e) {
    if (!e || !acceptClicks_) return false;
    painter_.queueClick(e->button);
    return true;
}

// Immediate-mode buttons go one layer above the scene's UI and the overlays one above those: with
// a top layer of 3 they get 4 and 5.
std::vector<UiElement> WindowPresenter::drawnOverTheUi(Engine& engine) const {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    int layer = uiTree_.topLayer() + 1;
    std::vector<UiElement> out;
    for (const ImmediateButton& b : engine.immediateUi().lastPass()) {
        UiElement e;
        e.kind = UiElement::Kind::Button;
        e.name = "immediate:" + b.label;
        e.text = b.label;
        e.rect = {b.x, b.y, b.w, b.h};
        e.fontPx = ImGui::GetFontSize();
        e.interactable = true;
        e.layer = layer;
        out.push_back(std::move(e));
    }
    for (UiElement& e : overlays_.elements(w, h, engine.unscaledTime(), layer + 1))
        out.push_back(std::move(e));
    return out;
}

// Runs before finishUi and present() update the timings, so both times shown are the previous
// frame's, while the draw calls are this frame's. snprintf cuts a line that outgrows its 160
// bytes.
void WindowPresenter::drawDebugOverlay(Engine& engine) {
    // On the foreground list: above the UI, the overlays and every ImGui window.
    char lines[4][160];
    std::snprintf(lines[0], sizeof lines[0], "frame %.2f ms (%.0f fps)", stats_.frameMs,
                  stats_.frameMs > 0 ? 1000.0 / stats_.frameMs : 0.0);
    std::snprintf(lines[1], sizeof lines[1], "render %.2f ms, %d draw calls", stats_.renderMs,
                  stats_.drawCalls);
    std::snprintf(lines[2], sizeof lines[2], "scene %s, frame %lld", engine.activeSceneName().c_str(),
                  static_cast<long long>(engine.frameCount()));
    std::snprintf(lines[3], sizeof lines[3], "view %s",
                  drawList_.view().fromSceneCamera ? "main camera" : "chase");
    const float px = std::max(14.0f, static_cast<float>(window_.drawableHeight()) * UiTree::kMinTextShare);
    float wide = 0;
    for (const char* l : lines) wide = std::max(wide, UiPainter::measure(l, px));
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    // The box leaves 6 pixels on either side of the widest line, since the text starts at x 10. At
    // px 20 it ends at y 108 and the fourth line starts at y 80.
    dl->AddRectFilled(ImVec2(4, 4), ImVec2(16 + wide, 12 + px * 1.2f * 4), IM_COL32(0, 0, 0, 200), 6);
    float y = 8;
    for (const char* l : lines) {
        dl->AddText(nullptr, px, ImVec2(10, y), IM_COL32(255, 255, 255, 255), l);
        y += px * 1.2f;
    }
}

}  // namespace haulroad::present
