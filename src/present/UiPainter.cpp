#include "present/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "present/UiTextures.h"

namespace haulroad::present {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes the font is rasterised at; a text is drawn from the nearest one at or above its height.
constexpr std::array<float, 3> kFontSizes = {20, 40, 80};

ImU32 rgba(float r, float g, float b, float a = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

ImFont* fontFor(float px) {
    const ImGuiIO& io = ImGui::GetIO();
    ImFont* best = nullptr;
    for (ImFont* f : io.Fonts->Fonts) {
        if (!best || (best->FontSize < px * 0.95f && f->FontSize > best->FontSize)) best = f;
        if (f->FontSize >= px * 0.95f && f->FontSize < best->FontSize) best = f;
    }
    return best ? best : ImGui::GetFont();
}

// An element's lines (as the tree broke them) centred in its text box, with a soft shadow so they
// read over the 3D view.
void centredText(ImDrawList* dl, const UiElement& e, ImU32 colour) {
    const float px = e.fontPx;
    const UiRect::Box& box = e.textBox;
    ImFont* font = fontFor(px);
    const float lineH = px * UiTree::kLineHeight;
    float y = e.textDrawn.y + (lineH - px) / 2;  // the block's top: a typed line grows downwards
    for (const std::string& line : e.lines) {
        const float w = UiPainter::measure(line, px);
        const ImVec2 at(box.x + (box.w - w) / 2, y);
        const float off = std::max(1.0f, px * 0.06f);
        dl->AddText(font, px, ImVec2(at.x + off, at.y + off), rgba(0, 0, 0, 0.6f), line.c_str());
        dl->AddText(font, px, at, colour, line.c_str());
        y += lineH;
    }
}

}  // namespace

void UiPainter::loadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    if (!std::filesystem::exists(kFontFile)) return;
    io.Fonts->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (float size : kFontSizes) io.Fonts->AddFontFromFileTTF(kFontFile, size, &config);
    io.FontDefault = io.Fonts->Fonts.empty() ? nullptr : io.Fonts->Fonts[0];
}

float UiPainter::measure(const std::string& text, float px) {
    return fontFor(px)->CalcTextSizeA(px, FLT_MAX, 0, text.c_str()).x;
}

std::vector<Ref<UiButton>> UiPainter::takeClicks() {
    std::vector<Ref<UiButton>> out;
    out.swap(clicks_);
    return out;
}

const UiElement* UiPainter::hoveredButton(const UiTree& tree) const {
    // An overlay window (a simulated ad, the share sheet) over the UI takes the pointer itself.
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow)) return nullptr;
    const ImVec2 m = ImGui::GetIO().MousePos;
    const auto& all = tree.elements();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->layer < tree.topLayer()) break;  // a dialog is open: what lies under it takes nothing
        if (it->kind == UiElement::Kind::Button && it->interactable && it->rect.contains(m.x, m.y))
            return &*it;
    }
    return nullptr;
}

void UiPainter::draw(const UiTree& tree, int width, int height, bool acceptClicks, UiTextures& textures) {
    ImGuiIO& io = ImGui::GetIO();
    // The ImGui windows (overlays, the debug panels) scale with the window as the UI does.
    io.FontGlobalScale =
        std::max(1.0f, static_cast<float>(height) * UiTree::kMinTextShare / fontFor(0)->FontSize);

    const UiElement* hover = acceptClicks ? hoveredButton(tree) : nullptr;
    const ImVec2 m = io.MousePos;
    const bool overWindow =
        m.x >= 0 && m.y >= 0 && m.x < static_cast<float>(width) && m.y < static_cast<float>(height);
    // The game must not also take a press meant for a button, nor one on a dialog's dimmed window.
    if (acceptClicks && overWindow && (hover || tree.topLayer() > 0)) ImGui::CaptureMouseFromApp(true);
    if (io.MouseClicked[0]) pressed_ = hover ? hover->object : nullptr;
    if (touchGesture_) pressed_ = nullptr;  // a pinch that began on a button is no press of it
    if (io.MouseReleased[0]) {
        if (hover && hover->object == pressed_) clicks_.push_back(hover->button);
        pressed_ = nullptr;
    }

    for (const UiElement& e : tree.elements()) {
        const bool hovered = hover && hover->object == e.object && e.kind == UiElement::Kind::Button;
        drawElement(e, hovered, hovered && pressed_ == e.object && io.MouseDown[0], textures);
    }
}

void UiPainter::drawElement(const UiElement& e, bool hovered, bool held, UiTextures& textures) const {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImVec2 a(e.rect.x, e.rect.y), b(e.rect.x + e.rect.w, e.rect.y + e.rect.h);
    const float round = std::min(e.rect.w, e.rect.h) * 0.18f;
    const unsigned tex = textures.get(e.texture.empty() ? e.background : e.texture);
    switch (e.kind) {
        case UiElement::Kind::Panel:
            if (e.role == "dim") {
                dl->AddRectFilled(a, b, rgba(0, 0, 0, 0.55f));
            } else if (tex) {
                dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), a, b);
            } else {
                dl->AddRectFilled(a, b, rgba(kPanelColor[0], kPanelColor[1], kPanelColor[2], kPanelColor[3]),
                                  std::min(round, 24.0f));
                if (e.role == "dialog")
                    dl->AddRect(a, b, rgba(0.95f, 0.75f, 0.25f), std::min(round, 24.0f), 0, 3);
            }
            break;
        case UiElement::Kind::Image:
            if (tex) dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), a, b);
            break;
        case UiElement::Kind::Text:
            if (e.role == "owned") dl->AddRectFilled(a, b, rgba(0.2f, 0.62f, 0.3f, 0.95f), round);
            centredText(dl, e, e.role == "countdown" ? rgba(1, 0.85f, 0.3f) : rgba(1, 1, 1));
            break;
        case UiElement::Kind::Button: {
            const bool off = !e.interactable;
            if (tex) {
                const ImU32 tint = off       ? rgba(0.5f, 0.5f, 0.5f)
                                   : held    ? rgba(0.8f, 0.8f, 0.8f)
                                   : hovered ? rgba(1, 1, 1)
                                             : rgba(0.93f, 0.93f, 0.93f);
                dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), a, b,
                                    ImVec2(0, 0), ImVec2(1, 1), tint, round);
            } else {
                const ImU32 top = off       ? rgba(0.45f, 0.47f, 0.5f)
                                  : hovered ? rgba(1, 0.78f, 0.3f)
                                            : rgba(0.98f, 0.68f, 0.16f);
                const ImU32 bottom = off    ? rgba(0.33f, 0.35f, 0.38f)
                                     : held ? rgba(0.75f, 0.42f, 0.05f)
                                            : rgba(0.88f, 0.5f, 0.06f);
                dl->AddRectFilled(a, b, bottom, round);
                dl->AddRectFilled(a, ImVec2(b.x, a.y + e.rect.h * 0.55f), top, round,
                                  ImDrawFlags_RoundCornersTop);
            }
            if (e.locked) dl->AddRectFilled(a, b, rgba(0.1f, 0.1f, 0.15f, 0.45f), round);
            if (e.focused) {
                // The gamepad's focus: a bright ring just outside the button.
                const float t = std::max(3.0f, std::min(e.rect.w, e.rect.h) * 0.07f);
                dl->AddRect(ImVec2(a.x - t, a.y - t), ImVec2(b.x + t, b.y + t), rgba(1, 1, 1), round + t, 0,
                            t);
            }
            centredText(dl, e, off ? rgba(0.85f, 0.85f, 0.85f) : rgba(1, 1, 1));
            break;
        }
        case UiElement::Kind::Bar: {
            dl->AddRectFilled(a, b, rgba(0.1f, 0.1f, 0.12f, 0.8f), round);
            const float fill = std::clamp(e.value, 0.0f, 1.0f);
            if (fill > 0)
                dl->AddRectFilled(a, ImVec2(a.x + e.rect.w * fill, b.y), rgba(0.3f, 0.85f, 0.35f), round);
            break;
        }
        case UiElement::Kind::Control: {
            // A see-through pad over the road, lit while a finger holds it, its icon inside.
            const float r = std::min(e.rect.w, e.rect.h) * 0.22f;
            dl->AddRectFilled(a, b, e.held ? rgba(1, 0.78f, 0.3f, 0.75f) : rgba(0.06f, 0.08f, 0.14f, 0.45f),
                              r);
            dl->AddRect(a, b, rgba(1, 1, 1, e.held ? 0.95f : 0.6f), r, 0, std::max(2.0f, e.rect.w * 0.025f));
            if (tex) {
                const float d = std::min(e.rect.w, e.rect.h) * 0.2f;
                dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)),
                             ImVec2(a.x + d, a.y + d), ImVec2(b.x - d, b.y - d), ImVec2(0, 0), ImVec2(1, 1),
                             e.held ? rgba(0.15f, 0.12f, 0.05f) : rgba(1, 1, 1, 0.9f));
            }
            break;
        }
        case UiElement::Kind::Pointer: {
            // The arrow in the square above, the distance below it.
            const float side = std::min(e.rect.w, e.rect.h * (e.text.empty() ? 1.0f : 0.7f));
            const ImVec2 c(a.x + e.rect.w / 2, a.y + side / 2);
            const float r = side / 2;
            const float s = std::sin(e.value), k = std::cos(e.value);
            auto at = [&](float x, float y) { return ImVec2(c.x + x * k - y * s, c.y + x * s + y * k); };
            dl->AddCircleFilled(c, r, rgba(0.1f, 0.12f, 0.2f, 0.8f));
            // A dart with a notched tail, so that a small turn reads as a turn of the tip and not
            // as a lean of a wide triangle's long side.
            const ImU32 gold = rgba(1, 0.85f, 0.3f);
            const ImVec2 tip = at(0, -r * 0.85f), notch = at(0, r * 0.3f);
            dl->AddTriangleFilled(tip, at(r * 0.45f, r * 0.65f), notch, gold);
            dl->AddTriangleFilled(tip, notch, at(-r * 0.45f, r * 0.65f), gold);
            dl->AddLine(tip, notch, gold, 1.5f);  // covers the seam the two halves' edges leave
            centredText(dl, e, rgba(1, 1, 1));
            break;
        }
    }
}

}  // namespace haulroad::present
