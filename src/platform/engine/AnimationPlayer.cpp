/*
 * Keeps the playing state's name and counts the starts, so replaying the same state shows in the
 * count though the name stays equal.
 */
#include "platform/engine/AnimationPlayer.h"

namespace haulroad {

void AnimationPlayer::describe(TypeBuilder<AnimationPlayer>& t) {
    t.field("defaultState", &AnimationPlayer::defaultState);
    t.field("currentState", &AnimationPlayer::current_);
    t.operation("play", &AnimationPlayer::play);
}

void AnimationPlayer::play(const std::string& state) {
    current_.value = state;
    ++plays_;
}

void AnimationPlayer::onEnabled() {
    if (!defaultState.empty()) play(defaultState);
}

}  // namespace haulroad
