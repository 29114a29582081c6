// The game's effects, performed by the page: links open in a new tab, a share goes to the Web Share
// API where the page is a secure context (else its text is shown in a dialog to copy), a reminder
// becomes a notification while the page is open when the player allows them (else a log line), and
// quitting returns to the start page. A shown ad of a simulated SDK covers the canvas as it covers
// the desktop's window (the presenter's overlays), closing after its time, on a tap or when the SDK
// reports it closed. Sounds are handed to the page's window.haulroadAudio (Web
// Audio; it starts at the player's first touch, click or key, as browsers ask).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/services/Effects.h"

namespace haulroad::present {
class DesktopOverlays;
}

namespace haulroad::present::web {

class WebEffects final : public Effects {
  public:
    /// The engine's unscaled time in seconds, which the overlays count in.
    using Clock = std::function<double()>;

    /// Where shown ads are drawn (the presenter's overlays); without them an ad shows nothing.
    void setOverlays(DesktopOverlays* overlays, Clock clock) {
        overlays_ = overlays;
        clock_ = std::move(clock);
    }
    /// Where each clip's sound is, by clip name (the catalogue's [clips]); used when an effect
    /// names no file of its own.
    void setClipFiles(std::map<std::string, std::filesystem::path> files) { clipFiles_ = std::move(files); }
    void linkOpened(const std::string& url) override;
    void quitRequested() override;
    void textShared(const SharedText& s) override;
    void reminderScheduled(const ReminderNote& n) override;
    void soundStarted(const SoundStart& s) override;
    void soundStopped(SoundSourceId source) override;
    void soundVolumeChanged(SoundSourceId source, float volume) override;
    void oneShotPlayed(const OneShotSound& s) override;
    void adShown(const std::string& sdk, const std::string& ad) override;
    void adClosed(const std::string& sdk, const std::string& ad) override;

  private:
    std::string fileOf(const std::string& clip, const std::filesystem::path& file) const;
    std::map<std::string, std::filesystem::path> clipFiles_;
    DesktopOverlays* overlays_ = nullptr;
    Clock clock_;
};

}  // namespace haulroad::present::web
