/*
 * Turns play and stop requests into sound effects on the journal and keeps a playing flag beside
 * them. The end of a clip is found by comparing elapsed unscaled time with its length, on updates
 * and whenever the source is queried or stopped. The playing clip is held apart from the clip
 * field, so swapping the field leaves the running one's end unchanged.
 */
#include "platform/engine/AudioSource.h"

#include <atomic>

#include "platform/engine/Engine.h"

namespace haulroad {
namespace {

SoundSourceId nextSoundId() {
    static std::atomic<SoundSourceId> next{1};
    return next++;
}

}  // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume, FieldRange::unitInterval());
    t.field("loop", &AudioSource::loop);
    t.field("pitch", &AudioSource::pitch, FieldRange::between(0.1f, 3.0f));
    t.field("playing", &AudioSource::playing_);
    t.operation("play", &AudioSource::play);
    t.operation("stop", &AudioSource::stop);
}

// The update hook notices clips that ran out, so the state dump reads an up-to-date flag.
AudioSource::AudioSource() : soundId_(nextSoundId()) {
    updatesEachFrame_ = true;
}

void AudioSource::play() {
    if (!canPlay() || !clip) return;
    current_ = clip;
    playing_.value = true;
    startedAt_ = engine().unscaledTime();
    playedVolume_ = volume;
    engine().journal().effects().soundStarted({soundId_, clip->name(), clip->file(), volume, pitch, loop});
}

void AudioSource::stop() {
    // A clip that has already run out is cleared first, so no stop is journaled for it.
    endIfFinished();
    if (!playing_.value) return;
    playing_.value = false;
    current_.reset();
    engine().journal().effects().soundStopped(soundId_);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& sound) {
    if (!canPlay() || !sound) return;
    engine().journal().effects().oneShotPlayed({soundId_, sound->name(), sound->file(), volume, pitch});
}

bool AudioSource::isPlaying() const {
    endIfFinished();
    return playing_.value;
}

void AudioSource::onDisabled() {
    stop();
}

void AudioSource::onUpdate() {
    endIfFinished();
    followVolume();
}

void AudioSource::followVolume() {
    if (!playing_.value || volume == playedVolume_) return;
    playedVolume_ = volume;
    engine().journal().effects().soundVolumeChanged(soundId_, volume);
}

// Const queries call this too, hence the mutable members. A 2.5 s clip started at 10 s ends at the
// first check from 12.5 s on.
void AudioSource::endIfFinished() const {
    if (!playing_.value || loop || !current_) return;
    if (engine().unscaledTime() - startedAt_ >= current_->length()) {
        playing_.value = false;
        current_.reset();
    }
}

}  // namespace haulroad
