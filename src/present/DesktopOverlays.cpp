/*
 * Holds the state of the ad, the share dialog, the toasts and the card of problems, and either
 * draws it with ImGui or describes it as layout elements. The show calls just store text and
 * deadlines; nothing appears until draw(). Both draw() and elements() take their rectangles from
 * place(), so the described layout follows the drawn one. The ad and the toasts expire by
 * comparing the caller's `now` with a stored deadline, so all calls must use one clock, while the
 * dialog and the card stay until closed. draw() also changes state: it drops old toasts and acts
 * on the close clicks.
 */
#include "present/DesktopOverlays.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace haulroad::present {

// A second ad replaces the first and restarts the time: shown at 10, it is up while `now` is below
// 15.
void DesktopOverlays::showAd(std::string what, double now) {
    ad_ = std::move(what);
    adUntil_ = now + kAdSeconds;
}

// Replaces the text of a dialog that is still open. There is no deadline, so it stays until its
// button is pressed.
void DesktopOverlays::showShare(std::string subject, std::string text) {
    shareSubject_ = std::move(subject);
    shareText_ = std::move(text);
    shareOpen_ = true;
}

// Toasts share one lifetime, so as long as `now` never runs backwards the queue is ordered by
// deadline with the oldest in front. draw() relies on that when it drops expired toasts from the
// front only.
void DesktopOverlays::showToast(std::string text, double now) {
    toasts_.push_back({std::move(text), now + kToastSeconds});
    while (toasts_.size() > 4) toasts_.pop_front();  // a burst of reminders must not fill the screen
}

// An empty title keeps the card hidden whatever the lines say, because problemsShowing() looks at
// the title alone.
void DesktopOverlays::showProblems(std::string title, std::vector<std::string> lines) {
    problemsTitle_ = std::move(title);
    if (lines.size() > kProblemLines) {
        // Counted before the resize, which would lose the number. With 11 lines, `more` is 3,
        // eight lines are kept and a ninth tells of the other 3.
        const std::size_t more = lines.size() - kProblemLines;
        lines.resize(kProblemLines);
        lines.push_back("... and " + std::to_string(more) + " more (all of them on standard error)");
    }
    problems_ = std::move(lines);
}

// Counts by deadline and not by queue size, since expired toasts stay queued until the next
// draw().
std::size_t DesktopOverlays::toastCount(double now) const {
    return static_cast<std::size_t>(
        std::count_if(toasts_.begin(), toasts_.end(), [now](const Toast& t) { return now < t.until; }));
}

// Works out the boxes in window pixels from the window size and the current state, without calling
// ImGui. Toast boxes come out newest first, and both callers depend on that order to find the
// matching text.
DesktopOverlays::Placed DesktopOverlays::place(int width, int height, double now) const {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    Placed p;
    // Text grows with the window height, rounded up to a whole pixel. Nearly all the other sizes
    // are multiples of it, so the overlays scale together.
    p.fontPx = std::ceil(h * UiTree::kMinTextShare * 1.2f);
    p.ad = {0, 0, w, h};
    // Half the window wide, but at least 22 text heights, and at most 90% of the window. With 20
    // px text a 1280 px window gives 640; a 320 px window wants 440 and is held to 288.
    const float sw = std::min(w * 0.9f, std::max(w * 0.5f, p.fontPx * 22)),
                sh = std::min(h * 0.8f, p.fontPx * 12);
    p.share = {(w - sw) / 2, (h - sh) / 2, sw, sh};
    // The text box ends 3.5 text heights above the dialog's bottom edge and the button starts 3
    // above it, which leaves half a text height between them.
    p.shareText = {p.share.x + p.fontPx, p.share.y + p.fontPx, sw - 2 * p.fontPx, sh - p.fontPx * 4.5f};
    p.shareClose = {p.share.x + sw / 2 - p.fontPx * 4, p.share.y + sh - p.fontPx * 3, p.fontPx * 8,
                    p.fontPx * 2.2f};
    if (problemsShowing()) {
        // Over the top of the screens, leaving the lower half to the game that goes on.
        // Long lines wrap: count the rows they take at about half a text height a letter.
        const float perRow = std::max(8.0f, (w * 0.92f - 2 * p.fontPx) / (p.fontPx * 0.62f));
        float rows = 1.0f;  // the separator under the title
        for (const std::string* line : {&problemsTitle_})
            rows += std::ceil(static_cast<float>(line->size()) / perRow);
        // With a width of 1280 and 20 px text a row holds about 91.7 letters, so a line of 100
        // counts as two rows. An empty line adds none.
        for (const std::string& line : problems_) rows += std::ceil(static_cast<float>(line.size()) / perRow);
        // The 4 extra text heights make room for the button and the margins. Four rows of 20 px
        // text give 20 * (5.8 + 4) = 196 px; past 70% of the window the card stops growing and its
        // lines scroll.
        const float ph = std::min(h * 0.7f, p.fontPx * (rows * 1.45f + 4.0f));
        p.problems = {w * 0.04f, p.fontPx * 0.5f, w * 0.92f, ph};
        p.problemsClose = {p.problems.x + p.problems.w - p.fontPx * 7, p.problems.y + ph - p.fontPx * 2.6f,
                           p.fontPx * 6, p.fontPx * 2.0f};
    }
    // The stack grows upwards from the bottom edge. At a height of 720 with 20 px text the newest
    // toast starts at y 660 and the next at 612.
    float y = h - p.fontPx;
    for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
        // elements() can run while expired toasts are still queued. They are the oldest, so they
        // come last in this reverse walk, and box k still belongs to the k-th toast from the back.
        if (now >= it->until) continue;
        const float tw =
            std::min(w * 0.6f, p.fontPx * 0.6f * static_cast<float>(it->text.size()) + p.fontPx * 2);
        y -= p.fontPx * 2;
        p.toasts.push_back({w - tw - p.fontPx, y, tw, p.fontPx * 1.8f});
        y -= p.fontPx * 0.4f;
    }
    return p;
}

// Layers follow what covers what: toasts and problems on `layer`, the share dialog one above, the
// ad two above. Changes no state, so it can be called apart from draw(), but a new overlay has to
// be added to both.
std::vector<UiElement> DesktopOverlays::elements(int width, int height, double now, int layer) const {
    const Placed p = place(width, height, now);
    std::vector<UiElement> out;
    auto add = [&](UiElement::Kind kind, std::string name, std::string text, UiRect::Box r, bool press, int l,
                   std::string role = {}) {
        UiElement e;
        e.kind = kind;
        e.name = std::move(name);
        e.text = std::move(text);
        e.rect = r;
        e.fontPx = kind == UiElement::Kind::Panel ? 0 : p.fontPx;
        e.interactable = press;
        e.layer = l;
        e.role = std::move(role);
        out.push_back(std::move(e));
    };
    std::size_t i = 0;
    for (const UiRect::Box& r : p.toasts) {
        // Counts from the back to match place(): with three toasts the first box takes toasts_[2],
        // the newest.
        const auto& t = toasts_[toasts_.size() - 1 - i++];
        add(UiElement::Kind::Text, "overlay:toast", t.text, r, false, layer);
    }
    if (shareOpen_) {
        add(UiElement::Kind::Panel, "overlay:share#dim", {},
            {0, 0, static_cast<float>(width), static_cast<float>(height)}, false, layer + 1, "dim");
        add(UiElement::Kind::Panel, "overlay:share", {}, p.share, false, layer + 1, "dialog");
        add(UiElement::Kind::Text, "overlay:share/text", shareSubject_ + "\n" + shareText_, p.shareText,
            false, layer + 1);
        add(UiElement::Kind::Button, "overlay:share/close", "Close", p.shareClose, true, layer + 1);
    }
    if (problemsShowing()) {
        // Title and lines go out as one text, including lines that have to be scrolled to on
        // screen.
        std::string text = problemsTitle_;
        for (const std::string& line : problems_) text += "\n" + line;
        add(UiElement::Kind::Panel, "overlay:problems", {}, p.problems, false, layer, "panel");
        add(UiElement::Kind::Text, "overlay:problems/text", text,
            {p.problems.x + p.fontPx, p.problems.y + p.fontPx * 0.5f, p.problems.w - 2 * p.fontPx,
             p.problems.h - p.fontPx * 3.2f},
            false, layer);
        add(UiElement::Kind::Button, "overlay:problems/close", "Close", p.problemsClose, true, layer);
    }
    // The whole panel is interactable because a click anywhere on the ad closes it.
    if (adShowing(now)) add(UiElement::Kind::Panel, "overlay:ad", "Simulated ad", p.ad, true, layer + 2);
    return out;
}

// Must run between beginUiFrame() and renderUi(). Expired toasts go first, so that the boxes and
// the queue agree. Windows are submitted from the lowest overlay to the highest.
void DesktopOverlays::draw(int width, int height, double now) {
    while (!toasts_.empty() && now >= toasts_.front().until) toasts_.pop_front();
    const Placed p = place(width, height, now);
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoTitleBar;
    std::size_t i = 0;
    for (const UiRect::Box& r : p.toasts) {
        const auto& t = toasts_[toasts_.size() - 1 - i++];
        ImGui::SetNextWindowPos(ImVec2(r.x, r.y), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(r.w, r.h), ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.9f);
        // ImGui takes the window's identity from what follows "###". Numbering by position keeps
        // two toasts with the same text apart, and NoInputs lets clicks pass through to what lies
        // below.
        ImGui::Begin(("###toast" + std::to_string(i)).c_str(), nullptr,
                     fixed | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::TextUnformatted(t.text.c_str());
        ImGui::End();
    }

    if (problemsShowing()) {
        ImGui::SetNextWindowPos(ImVec2(p.problems.x, p.problems.y), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(p.problems.w, p.problems.h), ImGuiCond_Always);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.35f, 0.06f, 0.06f, 0.94f));
        ImGui::Begin("###problems", nullptr, fixed | ImGuiWindowFlags_NoFocusOnAppearing);
        // The lines scroll in their own area, so they never run under the button.
        ImGui::BeginChild("###problemlines", ImVec2(0, p.problems.h - p.fontPx * 3.4f));
        // TextWrapped expects a format string, so the text goes in through "%s"; a percent sign in
        // it would otherwise be read as a format.
        ImGui::TextWrapped("%s", problemsTitle_.c_str());
        ImGui::Separator();
        for (const std::string& line : problems_) ImGui::TextWrapped("%s", line.c_str());
        ImGui::EndChild();
        // Placed in screen coordinates, so the button sits in the box that elements() reports for
        // it.
        ImGui::SetCursorScreenPos(ImVec2(p.problemsClose.x, p.problemsClose.y));
        // The lines are already submitted for this frame, so the card disappears with the next
        // one.
        if (ImGui::Button("Close", ImVec2(p.problemsClose.w, p.problemsClose.h))) clearProblems();
        ImGui::End();
        ImGui::PopStyleColor();
    }

    if (shareOpen_) {
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width), static_cast<float>(height)),
                                 ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.55f);
        // This window takes input, unlike the toasts, so clicks beside the dialog count as the
        // UI's and do not reach the game.
        ImGui::Begin("###sharedim", nullptr, fixed | ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::End();
        ImGui::SetNextWindowPos(ImVec2(p.share.x, p.share.y), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(p.share.w, p.share.h), ImGuiCond_Always);
        // Repeated each frame, because a click on the dimmed window would otherwise raise it over
        // the dialog.
        ImGui::SetNextWindowFocus();
        ImGui::Begin("###share", nullptr, fixed);
        ImGui::TextWrapped("%s", shareSubject_.c_str());
        ImGui::Separator();
        ImGui::TextWrapped("%s", shareText_.c_str());
        ImGui::SetCursorScreenPos(ImVec2(p.shareClose.x, p.shareClose.y));
        if (ImGui::Button("Close", ImVec2(p.shareClose.w, p.shareClose.h))) shareOpen_ = false;
        ImGui::End();
    }

    if (adShowing(now)) {
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(p.ad.w, p.ad.h), ImGuiCond_Always);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.05f, 0.05f, 0.07f, 0.97f));
        // Comes after the dialog's own focus request, so the ad ends up in front when both are
        // open.
        ImGui::SetNextWindowFocus();
        ImGui::Begin("###ad", nullptr, fixed);
        // The cast cuts off the fraction and the 1 rounds up: 4.2 seconds left shows 5, and 0.5
        // shows 1. The count never reaches 0 while the ad is up.
        const std::string lines[] = {
            "Simulated ad", ad_,
            "closes in " + std::to_string(static_cast<int>(adUntil_ - now) + 1) + " s, or click anywhere"};
        float ty = p.ad.h / 2 - p.fontPx * 2;
        for (const std::string& line : lines) {
            ImGui::SetCursorPos(ImVec2((p.ad.w - ImGui::CalcTextSize(line.c_str()).x) / 2, ty));
            ImGui::TextUnformatted(line.c_str());
            ty += p.fontPx * 1.5f;
        }
        if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) closeAd();
        ImGui::End();
        ImGui::PopStyleColor();
    }
}

}  // namespace haulroad::present
