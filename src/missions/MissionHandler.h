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

    /// Opens the next summer level when the stored one is the highest open one (cap 10).
    void LevelCompleteSummer();
    /// The same for the winter levels of the timed mode.
    void LevelCompleteWinter();

    /// The truck has driven into a pick-up object (the load began).
    bool pickUpTaken() const { return !flagPickUp; }
    /// The truck has reached the end point and won.
    bool endPointTaken() const { return !flagEndPoint; }

    void onStarted() override;
    void onTriggerEntered(Collider& other) override;

    /// The child of the cargo holder that shows the cargo of a pick-up object tagged `tag`:
    /// "Wood" 0, "Crate" 1, "Drum" 2, "Wheel" 3; none for other tags.
    static std::optional<std::int32_t> cargoIndexOf(const std::string& tag);

  private:
    /// Freezes the truck 4.5 s, shows cargo child `WhichThings` and hides the pick-up object.
    Routine TruckLoad(std::int32_t WhichThings);
    /// 2.5 s after the end point: cargo off, 300 coins paid, complete panel up, scene silenced.
    Routine TruckUnLoad();
    void takeEndPoint();
    void playBackDoor(const char* state);

    /// A load may still start; cleared by the first one, so a level loads cargo once.
    bool flagPickUp = true;
    /// The end point may still be taken; cleared when it is.
    bool flagEndPoint = true;
    /// The trigger volume the truck entered last, whatever its tag.
    Ref<SceneObject> othergameobject;
    std::optional<std::int32_t> loadedCargo_;  // the cargo holder's child that the load showed
};

}  // namespace haulroad
