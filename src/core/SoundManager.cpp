// The persistent sound manager; see SoundManager.h.
#include "core/SoundManager.h"

#include <string>

#include "core/GameNames.h"
#include "core/Wiring.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

// Plays music and one-shot effects through the AudioSource on the manager's own object. onCreated
// finds that source, then onStarted publishes the manager in Instance, keeps its object alive and
// loads the main menu. Playing and stopping both go through source(), so a missing AudioSource
// costs a log line and a skipped sound. Music replaces the source's clip, while one-shots leave it
// alone.
void SoundManager::describe(TypeBuilder<SoundManager>& t) {
    t.field("audio_source", &SoundManager::audio_source);
    t.field("first_gameplay_sound", &SoundManager::first_gameplay_sound);
    t.field("second_gameplay_sound", &SoundManager::second_gameplay_sound);
    t.field("clapping", &SoundManager::clapping);
    t.field("button_sound_clip", &SoundManager::button_sound_clip);
    t.staticField("Instance", &SoundManager::Instance, Ref<SoundManager>{});
    t.operation("StartGamePlaySound", &SoundManager::StartGamePlaySound);
    t.operation("StartSecondGamePlaySound", &SoundManager::StartSecondGamePlaySound);
    t.operation("StartclappingSound", &SoundManager::StartclappingSound);
    t.operation("StopGamePlaySound", &SoundManager::StopGamePlaySound);
    t.operation("ButtonSound", &SoundManager::ButtonSound);
}

void SoundManager::onCreated() {
    audio_source.reset(object().component<AudioSource>());
    if (!audio_source)
        log("SoundManager on '" + object().name() + "': no AudioSource on the object; it stays silent.");
}

void SoundManager::onStarted() {
    // Published before the load is requested, so behaviours of the next scene can reach the
    // manager through Instance.
    Instance.reset(this);
    object().keepAcrossLoads();
    engine().loadScene(scenenames::MainMenu);
}

// Callers must test the result for null. The step text ends the log line, for example
// "audio_source is missing; playing a track skipped."
AudioSource* SoundManager::source(const char* step) const {
    AudioSource* s = audio_source.get();
    if (!s) wiring::reportMissing(*this, "audio_source", step);
    return s;
}

// The clip is assigned before play(), which takes no track of its own.
void SoundManager::PlayMusic(const std::shared_ptr<AudioClip>& track) {
    AudioSource* s = source("playing a track");
    if (!s) return;
    s->clip = track;
    if (track) {
        s->play();
    } else {
        s->stop();  // the source keeps no stale track playing under an empty one
    }
}

// Leaves the source's clip untouched, so an effect does not replace the music track.
void SoundManager::playOnce(const std::shared_ptr<AudioClip>& sound, const char* step) {
    if (AudioSource* s = source(step)) s->playOneShot(sound);
}

void SoundManager::StartGamePlaySound() {
    PlayMusic(first_gameplay_sound);
}
void SoundManager::StartSecondGamePlaySound() {
    PlayMusic(second_gameplay_sound);
}
void SoundManager::StartclappingSound() {
    playOnce(clapping, "StartclappingSound");
}
void SoundManager::ButtonSound() {
    playOnce(button_sound_clip, "ButtonSound");
}

void SoundManager::StopGamePlaySound() {
    if (AudioSource* s = source("StopGamePlaySound")) s->stop();
}

}  // namespace haulroad
