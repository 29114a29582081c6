// The persistent sound manager of the boot scene: carries the music source and the interface
// sounds for every scene, and hands over from the boot scene to the main menu.
#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class AudioClip;
class AudioSource;
template <class T>
class TypeBuilder;

class SoundManager : public Behaviour {
  public:
    static constexpr const char* kTypeName = "SoundManager";
    static void describe(TypeBuilder<SoundManager>& t);

    /// The one persistent manager; empty until its object has started, then never changes.
    static inline Ref<SoundManager> Instance;

    /// The audio source on the manager's own object (the music source), found when created.
    Ref<AudioSource> audio_source;
    /// The music track that StartGamePlaySound plays.
    std::shared_ptr<AudioClip> first_gameplay_sound;
    /// An alternative music track, played by StartSecondGamePlaySound.
    std::shared_ptr<AudioClip> second_gameplay_sound;
    /// Applause; the cargo end point plays it over the truck's own source.
    std::shared_ptr<AudioClip> clapping;
    /// The interface click that ButtonSound plays.
    std::shared_ptr<AudioClip> button_sound_clip;

    /// Puts the track on the music source and starts it from its beginning; an empty track leaves
    /// the music source silent.
    void StartGamePlaySound();
    /// As StartGamePlaySound, with second_gameplay_sound; nothing in the game calls it.
    void StartSecondGamePlaySound();
    /// One-shots over the music; the music source's clip stays as it is.
    void StartclappingSound();
    /// The interface click, once over the music.
    void ButtonSound();
    /// Stops the music source.
    void StopGamePlaySound();
    /// Puts `track` on the music source and starts it; empty leaves the source silent. The track
    /// changer of the gameplay scene uses this as well.
    void PlayMusic(const std::shared_ptr<AudioClip>& track);

    void onCreated() override;
    void onStarted() override;

  private:
    AudioSource* source(const char* step) const;
    void playOnce(const std::shared_ptr<AudioClip>& sound, const char* step);
};

}  // namespace haulroad
