// The desktop performing what the game asks of the device (Effects.h): a link opens in the
// system's browser through SDL_OpenURL, never a shell; an ad that is shown becomes the
// simulated-ad overlay; a share becomes the share dialog; a reminder shows nothing until it is due; sounds go
// to the audio backend, one voice per source; quitting ends the program. It is installed as the journal's
// performer for as long as it lives.
#pragma once

#include <functional>
#include <string>

#include "platform/services/Effects.h"

namespace haulroad {
class Journal;
}

namespace haulroad::present {

class AudioBackend;
class DesktopOverlays;

class DesktopEffects final : public Effects {
  public:
    using LinkOpener = std::function<void(const std::string& url)>;
    /// The engine's unscaled time in seconds, which the overlays count in.
    using Clock = std::function<double()>;

    /// Performs the effects raised on `journal` from now on; `audio` may be null (no sound).
    DesktopEffects(Journal& journal, DesktopOverlays& overlays, AudioBackend* audio, Clock clock);
    ~DesktopEffects() override;
    DesktopEffects(const DesktopEffects&) = delete;
    DesktopEffects& operator=(const DesktopEffects&) = delete;

    /// Replaces SDL_OpenURL (tests and scripted runs record the links instead of opening a browser).
    void setLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

    /// The game asked to quit.
    bool quitAsked() const { return quit_; }

    /// Only http and https links are handed to the system: a link from settings could name a
    /// local program or file otherwise.
    static bool isWebLink(const std::string& url);

    void soundStarted(const SoundStart& s) override;
    void soundStopped(SoundSourceId source) override;
    void soundVolumeChanged(SoundSourceId source, float volume) override;
    void oneShotPlayed(const OneShotSound& s) override;
    void linkOpened(const std::string& url) override;
    void quitRequested() override { quit_ = true; }
    void adShown(const std::string& sdk, const std::string& ad) override;
    void adClosed(const std::string& sdk, const std::string& ad) override;
    void textShared(const SharedText& s) override;
    void reminderScheduled(const ReminderNote& n) override;

  private:
    Journal& journal_;
    DesktopOverlays& overlays_;
    AudioBackend* audio_;
    Clock clock_;
    LinkOpener openLink_;
    bool quit_ = false;
};

}  // namespace haulroad::present
