/*
 * Builds a clip; a NaN length fails the comparison and becomes 0.
 */
#include "platform/engine/AudioClip.h"

namespace haulroad {

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : Asset(std::move(name)), length_(lengthSeconds > 0 ? lengthSeconds : 0) {}

}  // namespace haulroad
