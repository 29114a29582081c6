#include "present/DesktopOverlays.h"

#include <imgui.h>

#include <algorithm>

namespace haulroad::present {

void DesktopOverlays::showAd(std::string what, double now) {
    ad_ = std::move(what);
    adUntil_ = now + kAdSeconds;
}

void DesktopOverlays::showShare(std::string subject, std::string text) {
    shareSubject_ = std::move(subject);
    shareText_ = std::move(text);
    shareOpen_ = true;
}

void DesktopOverlays::showToast(std::string text, double now) {
    toasts_.push_back({std::move(text), now + kToastSeconds});
    while (toasts_.size() > 4) toasts_.pop_front();  // a burst of reminders must not fill the screen
}

std::size_t DesktopOverlays::toastCount(double now) const {
    return static_cast<std::size_t>(
        std::count_if(toasts_.begin(), toasts_.end(), [now](const Toast& t) { return now < t.until; }));
}

void DesktopOverlays::draw(int width, int height, double now) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoResize;
    while (!toasts_.empty() && now >= toasts_.front().until) toasts_.pop_front();
    float y = h - 16;
    for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
        ImGui::SetNextWindowPos(ImVec2(w - 16, y), ImGuiCond_Always, ImVec2(1, 1));
        ImGui::SetNextWindowBgAlpha(0.9f);
        ImGui::Begin(("###toast" + std::to_string(it - toasts_.rbegin())).c_str(), nullptr,
                     fixed | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::TextUnformatted(it->text.c_str());
        y -= ImGui::GetWindowHeight() + 8;
        ImGui::End();
    }

    if (shareOpen_) {
        ImGui::SetNextWindowPos(ImVec2(w / 2, h / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        ImGui::SetNextWindowSize(ImVec2(std::min(w * 0.8f, 560.0f), 0), ImGuiCond_Always);
        ImGui::Begin("Share###share", nullptr, fixed);
        ImGui::TextWrapped("Subject: %s", shareSubject_.c_str());
        ImGui::Separator();
        ImGui::TextWrapped("%s", shareText_.c_str());
        if (ImGui::Button("Close")) shareOpen_ = false;
        ImGui::End();
    }

    if (adShowing(now)) {
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.05f, 0.05f, 0.07f, 0.97f));
        ImGui::Begin("###ad", nullptr, fixed | ImGuiWindowFlags_NoTitleBar);
        const char* line1 = "Simulated ad";
        const std::string line2 = ad_;
        const std::string line3 =
            "closes in " + std::to_string(static_cast<int>(adUntil_ - now) + 1) + " s, or click anywhere";
        float ty = h / 2 - 40;
        for (const std::string& line : {std::string(line1), line2, line3}) {
            ImGui::SetCursorPos(ImVec2((w - ImGui::CalcTextSize(line.c_str()).x) / 2, ty));
            ImGui::TextUnformatted(line.c_str());
            ty += 28;
        }
        if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) closeAd();
        ImGui::End();
        ImGui::PopStyleColor();
    }
}

}  // namespace haulroad::present
