#include "platform/engine/AudioSource.h"

#include "platform/engine/Engine.h"

namespace haulroad {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume, FieldRange::unitInterval());
    t.field("loop", &AudioSource::loop);
    t.field("playing", &AudioSource::playing_);
    t.operation("play", &AudioSource::play);
    t.operation("stop", &AudioSource::stop);
}

// The update hook notices clips that ran out, so the state dump reads an up-to-date flag.
AudioSource::AudioSource() {
    updatesEachFrame_ = true;
}

void AudioSource::play() {
    if (!canPlay() || !clip) return;
    current_ = clip;
    playing_.value = true;
    startedAt_ = engine().unscaledTime();
    engine().journal().add("sound", "play " + clip->name());
}

void AudioSource::stop() {
    endIfFinished();
    if (!playing_.value) return;
    playing_.value = false;
    current_.reset();
    engine().journal().add("sound", "stop");
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& sound) {
    if (!canPlay() || !sound) return;
    engine().journal().add("sound", "oneshot " + sound->name());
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
}

void AudioSource::endIfFinished() const {
    if (!playing_.value || loop || !current_) return;
    if (engine().unscaledTime() - startedAt_ >= current_->length()) {
        playing_.value = false;
        current_.reset();
    }
}

}  // namespace haulroad
