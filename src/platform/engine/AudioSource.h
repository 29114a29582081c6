// An audio source: plays its clip (the music) and one-shot sounds over it. Headless, playing means
// keeping the state and writing every effect to the journal (kind "sound").
#pragma once

#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/ReadOnly.h"
#include "platform/engine/TypeInfo.h"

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
    float volume = 1;  // 0 silent to 1 full
    bool loop = false;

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

    // What plays may differ from `clip` once the logic swaps the field.
    mutable std::shared_ptr<AudioClip> current_;
    mutable ReadOnly<bool> playing_;
    double startedAt_ = 0;  // unscaled time
};

}  // namespace haulroad
