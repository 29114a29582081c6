// The journal lines of the effects, then the hand-over to the performer.
#include "platform/services/Effects.h"

#include "platform/services/Journal.h"
#include "platform/services/NumberText.h"

namespace haulroad {

void JournalEffects::soundStarted(const SoundStart& s) {
    // Only the clip's name is journalled; source, file, volume, pitch and loop reach the performer
    // alone.
    journal_.add("sound", "play " + s.clip);
    if (performer_) performer_->soundStarted(s);
}

void JournalEffects::soundStopped(SoundSourceId source) {
    // The line doesn't say which source stopped; only the performer is given the id.
    journal_.add("sound", "stop");
    if (performer_) performer_->soundStopped(source);
}

void JournalEffects::soundVolumeChanged(SoundSourceId source, float volume) {
    // With no performer installed, this call has no effect at all.
    if (performer_) performer_->soundVolumeChanged(source, volume);
}

void JournalEffects::soundPitchChanged(SoundSourceId source, float pitch) {
    if (performer_) performer_->soundPitchChanged(source, pitch);
}

void JournalEffects::oneShotPlayed(const OneShotSound& s) {
    // A word of its own keeps a sound laid over the source apart from "play", which replaces what
    // the source had.
    journal_.add("sound", "oneshot " + s.clip);
    if (performer_) performer_->oneShotPlayed(s);
}

void JournalEffects::linkOpened(const std::string& url) {
    journal_.add("link", "open " + url);
    if (performer_) performer_->linkOpened(url);
}

void JournalEffects::quitRequested() {
    journal_.add("quit", "quit");
    if (performer_) performer_->quitRequested();
}

void JournalEffects::adShown(const std::string& sdk, const std::string& ad) {
    // Shares its beginning with the line of adClosed(), so "first rewarded show" pairs with "first
    // rewarded closed".
    journal_.add("ad", sdk + " " + ad + " show");
    if (performer_) performer_->adShown(sdk, ad);
}

void JournalEffects::adClosed(const std::string& sdk, const std::string& ad) {
    journal_.add("ad", sdk + " " + ad + " closed");
    if (performer_) performer_->adClosed(sdk, ad);
}

void JournalEffects::textShared(const SharedText& s) {
    if (performer_) performer_->textShared(s);
}

void JournalEffects::reminderScheduled(const ReminderNote& n) {
    journal_.add("notification",
                 "schedule " + shortestText(n.delaySeconds) + "s " + n.title + ": " + n.message);
    if (performer_) performer_->reminderScheduled(n);
}

}  // namespace haulroad
