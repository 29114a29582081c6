// The cargo mission on the player's truck: driving into a pick-up object loads its cargo in
// 4.5 seconds; driving into the end point wins the level, opens the next one and, 2.5 seconds
// later, pays 300 coins and shows the complete panel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class AnimationPlayer;
class GameController;
template <class T>
class TypeBuilder;

class MissionHandler : public Behaviour {
  public:
    static constexpr const char* kTypeName = "MissionHandler";
    static void describe(TypeBuilder<MissionHandler>& t);

    /// Winning this level at the end point opens no other.
    static constexpr std::int32_t kLastUnlockingLevel = 10;
    static constexpr std::int32_t kEndPointCoins = 300;

    /// Looked up in the scene before the first frame, replacing any value the scene set.
    Ref<GameController> gameController;
    /// The truck's back door; enabled for the load and played as "BackDoorW" and "BackDoor".
    Ref<AnimationPlayer> BackDoor;

    void LevelCompleteSummer();
    void LevelCompleteWinter();

    void onStarted() override;
    void onTriggerEntered(Collider& other) override;

    /// The child of the cargo holder that shows the cargo of a pick-up object tagged `tag`:
    /// "Wood" 0, "Crate" 1, "Drum" 2, "Wheel" 3; none for other tags.
    static std::optional<std::int32_t> cargoIndexOf(const std::string& tag);

  private:
    Routine TruckLoad(std::int32_t WhichThings);
    Routine TruckUnLoad();
    void takeEndPoint();
    void playBackDoor(const char* state);

    bool flagPickUp = true;
    bool flagEndPoint = true;
    Ref<SceneObject> othergameobject;
    std::optional<std::int32_t> loadedCargo_;  // the cargo holder's child that the load showed
};

}  // namespace haulroad
