// An audio source: plays its clip (the music) and one-shot sounds over it. Playing means keeping
// the state and raising the sound effects (Effects.h): the journal's "sound" lines, and real sound
// where a window performs them.
#pragma once

#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/ReadOnly.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/Effects.h"

namespace haulroad {

/// Journal lines: "play CLIP", "oneshot CLIP", "stop". A source that is disabled, or whose object
/// is inactive, plays nothing; disabling a playing source stops it, and enabling it again does not
/// resume. A missing clip plays nothing and is not an error. Changing `clip` does not touch what
/// plays until the next play().
class AudioSource : public Component {
  public:
    static constexpr const char* kTypeName = "AudioSource";
    static void describe(TypeBuilder<AudioSource>& t);

    AudioSource();

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0 silent to 1 full; a playing clip follows a change by the next frame
    bool loop = false;
    float pitch = 1;  // playback speed factor, 1 as recorded

    /// Tells this source apart in the sound effects; unique for the program's lifetime.
    SoundSourceId soundId() const { return soundId_; }

    /// Starts `clip` from its beginning, replacing whatever the source played.
    void play();
    /// Stops the clip; journals only when something was playing.
    void stop();
    /// Plays `sound` once over the current clip; the clip and the playing flag stay as they are.
    void playOneShot(const std::shared_ptr<AudioClip>& sound);
    /// True while the clip plays: a non-looping clip ends once its length has passed in unscaled time.
    bool isPlaying() const;

    void onDisabled() override;
    void onUpdate() override;

  private:
    bool canPlay() const { return isActiveAndEnabled(); }
    void endIfFinished() const;
    /// Raises the volume effect when the field changed while the clip plays.
    void followVolume();

    // What plays may differ from `clip` once the logic swaps the field.
    mutable std::shared_ptr<AudioClip> current_;
    mutable ReadOnly<bool> playing_;
    double startedAt_ = 0;  // unscaled time
    SoundSourceId soundId_;
    float playedVolume_ = 1;  // the volume the playing clip was last given
};

}  // namespace haulroad
