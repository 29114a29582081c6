// What the desktop shows over the game on behalf of the device: a simulated ad across the whole
// window (it says it is simulated and closes after its time or on a click), the share sheet as a
// dialog with the subject and text, and a reminder as a toast. Times are the engine's unscaled
// seconds: real time in the window, so an overlay goes away even while the game is paused, and the
// frames' own time in a scripted run, so a script sees the same overlays on every machine. For
// designers, a card of problems at the top (content read again that could not be taken) stays
// until it is closed or cleared.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "present/UiTree.h"

namespace haulroad::present {

class DesktopOverlays {
  public:
    /// How long an ad and a toast stay up unless closed first.
    static constexpr double kAdSeconds = 5, kToastSeconds = 4;

    void showAd(std::string what, double now);
    /// The SDK reports the ad closed: the overlay goes too.
    void closeAd() { adUntil_ = 0; }
    void showShare(std::string subject, std::string text);
    void showToast(std::string text, double now);

    /// Lines shown on the card of problems; the rest are counted ("... and 3 more").
    static constexpr std::size_t kProblemLines = 8;
    /// Shows the card of problems with its title and the first lines, in place of any before.
    void showProblems(std::string title, std::vector<std::string> lines);
    void clearProblems() { problemsTitle_.clear(), problems_.clear(); }
    bool problemsShowing() const { return !problemsTitle_.empty(); }

    bool adShowing(double now) const { return now < adUntil_; }
    bool shareShowing() const { return shareOpen_; }
    const std::string& shareSubject() const { return shareSubject_; }
    const std::string& shareText() const { return shareText_; }
    std::size_t toastCount(double now) const;

    /// Draws what is up into the current ImGui frame of a `width` x `height` window. A click on the
    /// ad, or the dialog's button, closes it.
    void draw(int width, int height, double now);

    /// What draw() puts on screen, as layout elements from `layer` up (for the layout files).
    std::vector<UiElement> elements(int width, int height, double now, int layer) const;

  private:
    struct Placed {
        UiRect::Box ad, share, shareText, shareClose, problems, problemsClose;
        std::vector<UiRect::Box> toasts;
        float fontPx = 0;
    };
    Placed place(int width, int height, double now) const;

    std::string ad_;
    double adUntil_ = 0;
    bool shareOpen_ = false;
    std::string shareSubject_, shareText_;
    struct Toast {
        std::string text;
        double until = 0;
    };
    std::deque<Toast> toasts_;
    std::string problemsTitle_;
    std::vector<std::string> problems_;
};

}  // namespace haulroad::present
