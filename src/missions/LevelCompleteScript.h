// The finish area: the player's truck driving in wins the level at once, opens the next level,
// silences the scene, shows the complete panel and stops the countdown.
#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class GameController;
template <class T>
class TypeBuilder;

class LevelCompleteScript : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LevelCompleteScript";
    static void describe(TypeBuilder<LevelCompleteScript>& t);

    /// Winning the last level of a mode (the last child of LevelsMode or TimeLapMode) opens no
    /// other; this is the last one when the controller's containers are not there to count.
    static constexpr std::int32_t kLastUnlockingLevel = 15;

    /// Opens the next summer level when the stored one is the highest open one (cap 15).
    void LevelCompleteSummer();
    /// The same for the winter levels of the timed mode.
    void LevelCompleteWinter();

    /// The finish has been reached; it acts no more in this scene.
    bool spent() const { return !flag; }

    void onStarted() override;
    void onTriggerEntered(Collider& other) override;

  private:
    Ref<GameController> gamecontroller;
    /// The finish still acts; cleared when it completes the level. Not the outcome flag.
    bool flag = true;
};

}  // namespace haulroad
