// All sound of the gameplay scene on or off: every audio source of the scene, and the music by
// the stored switch "sound".
#include "core/GameController.h"

#include "core/PrefsKeys.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "platform/engine/AudioSource.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {

std::vector<Ref<AudioSource>> GameController::collectAudioSources() {
    std::vector<Ref<AudioSource>> found;
    for (AudioSource* s : engine().findObjectsOfType<AudioSource>()) found.emplace_back(s);
    return found;
}

void GameController::AllSoundON() {
    tempgameobject = collectAudioSources();
    for (const auto& s : tempgameobject) {
        if (AudioSource* source = s.get()) source->setEnabled(true);
    }
    PrefsStore* store = wiring::prefs(*this, "AllSoundON");
    if (!store) return;
    const std::int32_t music = PrefsKeys::sound.read(*store);
    if (music != 0 && music != 1) return;  // neither on nor off: the music stays as it is
    SoundManager* sound = SoundManager::Instance.get();
    if (!sound) {
        wiring::reportMissing(*this, "SoundManager.Instance", "switching the music");
        return;
    }
    if (music == 1) {
        sound->StopGamePlaySound();
    } else {
        sound->StartGamePlaySound();
    }
}

void GameController::AllSoundOff() {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->StopGamePlaySound();
    } else {
        wiring::reportMissing(*this, "SoundManager.Instance", "stopping the music");
    }
    tempgameobject = collectAudioSources();
    for (const auto& s : tempgameobject) {
        if (AudioSource* source = s.get()) source->setEnabled(false);
    }
}

}  // namespace haulroad
