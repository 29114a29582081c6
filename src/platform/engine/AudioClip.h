// A sound asset: its name, its length and, once decoded, its sample format. Headless runs never
// decode; a clip made from a name and a length is all a scene or a test needs.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Asset.h"

namespace haulroad {

class AudioClip : public Asset {
  public:
    struct Format {
        int channels = 0;    // 1 mono, 2 stereo
        int sampleRate = 0;  // samples per second, usually 44100 or 48000
    };

    /// `lengthSeconds` below 0 or not a number is taken as 0.
    AudioClip(std::string name, float lengthSeconds);

    /// Playing time in seconds at normal pitch.
    float length() const { return length_; }
    /// The decoded sample format; empty until something decoded the clip.
    const std::optional<Format>& format() const { return format_; }
    void setFormat(Format f) { format_ = f; }

  private:
    float length_ = 0;
    std::optional<Format> format_;
};

}  // namespace haulroad
