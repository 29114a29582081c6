/*
 * Passes each effect raised on the journal to whatever performs it on the desktop: sounds to the
 * audio backend, links to the opener, ads and shares to the overlays. The constructor installs the
 * object as the journal's performer and the destructor takes it out, so the journal and the
 * overlays must outlive it.
 */
#include "present/DesktopEffects.h"

#include <SDL.h>

#include <iostream>

#include "platform/services/Journal.h"
#include "present/AudioBackend.h"
#include "present/DesktopOverlays.h"

namespace haulroad::present {

DesktopEffects::DesktopEffects(Journal& journal, DesktopOverlays& overlays, AudioBackend* audio, Clock clock)
    : journal_(journal), overlays_(overlays), audio_(audio), clock_(std::move(clock)) {
    openLink_ = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            std::cerr << "haulroad: cannot open the link: " << SDL_GetError() << '\n';
    };
    // Comes last, when the members that the callbacks use are already set.
    journal_.effects().setPerformer(this);
}

DesktopEffects::~DesktopEffects() {
    // A performer installed later by someone else is left in place.
    if (journal_.effects().performer() == this) journal_.effects().setPerformer(nullptr);
}

bool DesktopEffects::isWebLink(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

void DesktopEffects::soundStarted(const SoundStart& s) {
    if (!audio_) return;
    // Returning without the stop would leave the source's earlier sound playing.
    if (s.file.empty()) {
        audio_->stopVoice(s.source);  // the source now plays a clip that has no sound file
        return;
    }
    audio_->startVoice(s.source, s.file, s.volume, s.loop);
}

void DesktopEffects::soundStopped(SoundSourceId source) {
    if (audio_) audio_->stopVoice(source);
}

void DesktopEffects::soundVolumeChanged(SoundSourceId source, float volume) {
    if (audio_) audio_->setVoiceVolume(source, volume);
}

void DesktopEffects::oneShotPlayed(const OneShotSound& s) {
    if (!audio_) return;
    if (!s.file.empty()) audio_->playOnce(s.file, s.volume);
}

void DesktopEffects::linkOpened(const std::string& url) {
    if (isWebLink(url)) {
        openLink_(url);
    } else {
        std::cerr << "haulroad: not opening '" << url << "': only http and https links are opened\n";
    }
}

void DesktopEffects::adShown(const std::string& sdk, const std::string& ad) {
    // Without a clock the ad is shown as starting at time 0.
    overlays_.showAd(sdk + " " + ad, clock_ ? clock_() : 0.0);
}

void DesktopEffects::adClosed(const std::string&, const std::string&) {
    overlays_.closeAd();
}

void DesktopEffects::textShared(const SharedText& s) {
    overlays_.showShare(s.subject, s.text);
}

// A reminder is due on a later day: the desktop shows nothing when it is set (a toast saying so
// was developer's text on the player's screen).
void DesktopEffects::reminderScheduled(const ReminderNote&) {}

}  // namespace haulroad::present
