// Failure watcher on the player's truck: a collision with an object named "RoadFailed", "Terrain"
// or "Water" fails the level 2 seconds later. Owns the level's outcome flag.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class GameController;
template <class T>
class TypeBuilder;

class LevelFailedScript : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LevelFailedScript";
    static void describe(TypeBuilder<LevelFailedScript>& t);

    /// The level's outcome is still open. The first failure, time-up or end point clears it, so
    /// the first of them wins; every failure watcher raises it again when it starts.
    static inline bool flag = true;

    /// Freezes the truck, shows the failed panel and silences the scene.
    void LevelFailedd();

    void onStarted() override;
    void onCollisionBegan(Collider& other) override;

    /// The failure itself, shared with the water watcher.
    static void showFailure(const Behaviour& who, const Ref<GameController>& controller);

  private:
    Ref<GameController> gameController;
};

}  // namespace haulroad
