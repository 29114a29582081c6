#include "present/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "platform/engine/SceneObject.h"

namespace haulroad::present {
namespace {

constexpr float kMargin = 16;  // canvas units between panels and from the window's edge
constexpr float kPanelWidth = 560;

bool isHudLike(const UiPanel& p) {
    const std::string& n = p.object->name();
    return n.find("Hud") != std::string::npos || n.find("Timer") != std::string::npos;
}

}  // namespace

float UiPainter::canvasScale(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    return std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight);
}

std::vector<Ref<UiButton>> UiPainter::takeClicks() {
    std::vector<Ref<UiButton>> out;
    out.swap(clicks_);
    return out;
}

void UiPainter::draw(const UiTree& tree, int width, int height, bool acceptClicks) {
    const float scale = canvasScale(width, height);
    ImGui::GetIO().FontGlobalScale = std::max(0.6f, scale * 1.25f);
    const float offsetX = (static_cast<float>(width) - kCanvasWidth * scale) / 2;
    const float offsetY = (static_cast<float>(height) - kCanvasHeight * scale) / 2;

    ImGui::PushStyleColor(ImGuiCol_WindowBg,
                          ImVec4(kPanelColor[0], kPanelColor[1], kPanelColor[2], kPanelColor[3]));
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, ImVec4(0.2f, 0.28f, 0.5f, 1));
    ImGui::PushStyleColor(ImGuiCol_TitleBg, ImVec4(0.2f, 0.28f, 0.5f, 1));

    // HUD strips along the top edge from the left; other panels stacked down the middle.
    float hudX = kMargin, stackY = kMargin;
    for (const UiPanel& panel : tree.panels()) {
        const bool hud = isHudLike(panel);
        ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollbar;
        if (panel.rect) {
            // The content's own place wins over the automatic layout.
            const UiRect::Box& r = *panel.rect;
            ImGui::SetNextWindowPos(ImVec2(offsetX + r.x * scale, offsetY + r.y * scale), ImGuiCond_Always);
            if (r.w > 0 && r.h > 0) {
                flags &= ~ImGuiWindowFlags_AlwaysAutoResize;
                ImGui::SetNextWindowSize(ImVec2(r.w * scale, r.h * scale), ImGuiCond_Always);
            }
        } else if (hud) {
            flags |= ImGuiWindowFlags_NoTitleBar;
            ImGui::SetNextWindowPos(ImVec2(offsetX + hudX * scale, offsetY + kMargin * scale),
                                    ImGuiCond_Always);
        } else {
            ImGui::SetNextWindowPos(
                ImVec2(offsetX + kCanvasWidth * scale / 2, offsetY + (stackY + 70) * scale), ImGuiCond_Always,
                ImVec2(0.5f, 0));
            ImGui::SetNextWindowSizeConstraints(
                ImVec2(kPanelWidth * scale * 0.5f, 0),
                ImVec2(kPanelWidth * scale * 1.6f, static_cast<float>(height)));
        }
        const std::string title =
            panel.title + "###" + std::to_string(reinterpret_cast<std::uintptr_t>(panel.object));
        ImGui::Begin(title.c_str(), nullptr, flags);
        const float rowWidth = (hud ? 900 : kPanelWidth) * scale;
        float lineX = 0;
        bool lineOpen = false;
        for (const UiWidget& w : panel.widgets) {
            ImGui::PushID(w.object);
            if (w.rect) {
                ImGui::SetCursorScreenPos(ImVec2(offsetX + w.rect->x * scale, offsetY + w.rect->y * scale));
                lineOpen = false;
            }
            switch (w.kind) {
                case UiWidget::Kind::Section:
                    ImGui::Separator();
                    ImGui::TextDisabled("%s", w.label.c_str());
                    lineOpen = false;
                    break;
                case UiWidget::Kind::Text:
                    ImGui::TextWrapped("%s", w.label.c_str());
                    lineOpen = false;
                    break;
                case UiWidget::Kind::Image:
                    ImGui::TextColored(ImVec4(0.8f, 0.8f, 0.5f, 1), "[%s]", w.label.c_str());
                    lineOpen = false;
                    break;
                case UiWidget::Kind::Button: {
                    const std::string caption = w.locked ? w.label + " (locked)" : w.label;
                    const ImVec2 size(
                        std::max(ImGui::CalcTextSize(caption.c_str()).x + 24 * scale, 90 * scale),
                        36 * scale);
                    if (lineOpen && lineX + size.x < rowWidth) {
                        ImGui::SameLine();
                    } else {
                        lineX = 0;
                    }
                    lineX += size.x + ImGui::GetStyle().ItemSpacing.x;
                    lineOpen = !w.rect;
                    ImGui::BeginDisabled(!w.enabled);
                    if (ImGui::Button(caption.c_str(), size) && acceptClicks && w.enabled) {
                        clicks_.push_back(w.button);
                    }
                    ImGui::EndDisabled();
                    break;
                }
            }
            ImGui::PopID();
        }
        const float h = ImGui::GetWindowHeight() / std::max(scale, 0.01f);
        const float wdt = ImGui::GetWindowWidth() / std::max(scale, 0.01f);
        ImGui::End();
        if (panel.rect) {
            // placed by the content: the automatic layout goes on around it
        } else if (hud) {
            hudX += wdt + kMargin;
        } else {
            stackY += h + kMargin;
        }
    }
    ImGui::PopStyleColor(3);
}

}  // namespace haulroad::present
