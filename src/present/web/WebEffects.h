// The game's effects, performed by the page: links open in a new tab, a share goes to the Web Share
// API where the page is a secure context (else its text is shown in a dialog to copy), a reminder
// becomes a notification while the page is open when the player allows them (else a log line), and
// quitting returns to the start page. Sounds are handed to the page's window.haulroadAudio when it
// has one (start, stop, volume, one-shot); the page has none yet, so the game is silent there.
#pragma once

#include "platform/services/Effects.h"

namespace haulroad::present::web {

class WebEffects final : public Effects {
  public:
    void linkOpened(const std::string& url) override;
    void quitRequested() override;
    void textShared(const SharedText& s) override;
    void reminderScheduled(const ReminderNote& n) override;
    void soundStarted(const SoundStart& s) override;
    void soundStopped(SoundSourceId source) override;
    void soundVolumeChanged(SoundSourceId source, float volume) override;
    void oneShotPlayed(const OneShotSound& s) override;
};

}  // namespace haulroad::present::web
