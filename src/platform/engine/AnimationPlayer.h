// Animation playback by state name. Headless, it keeps the state that plays; the desktop build
// may show it.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ReadOnly.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

class AnimationPlayer : public Component {
  public:
    static constexpr const char* kTypeName = "AnimationPlayer";
    static void describe(TypeBuilder<AnimationPlayer>& t);

    /// Played whenever the player becomes enabled; empty plays nothing.
    std::string defaultState;

    /// Makes `state` the one that plays, from its start.
    void play(const std::string& state);
    const std::string& currentState() const { return current_.value; }
    /// How many times a state was started (enabling with a default state counts).
    std::int32_t playCount() const { return plays_; }

    void onEnabled() override;

  private:
    ReadOnly<std::string> current_;
    std::int32_t plays_ = 0;
};

}  // namespace haulroad
