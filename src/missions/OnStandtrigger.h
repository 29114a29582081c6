// The pick-up stand of a stand-based cargo level: the truck driving in is frozen (8 seconds unless the level
// says otherwise) while the cargo of the stand's kind is loaded and the level switches to its delivery phase.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class GameController;
template <class T>
class TypeBuilder;

class OnStandtrigger : public Behaviour {
  public:
    static constexpr const char* kTypeName = "OnStandtrigger";
    static void describe(TypeBuilder<OnStandtrigger>& t);

    /// The pick-up phase's group; hidden when the truck enters.
    Ref<SceneObject> PickupPointData;
    /// The delivery phase's group; shown when the truck enters.
    Ref<SceneObject> EndPointData;
    /// How long the truck is held at the stand, seconds of game time (the level may set its own).
    float pauseSeconds = 8;

    /// The truck is inside a pick-up stand.
    static inline bool isActive = false;

    /// Ends the loading pause: hides the load panel, releases the truck, shows the instructions.
    void FadeCam();
    /// Shows the cargo model of this stand's kind on the truck that entered.
    void CarGoActive();
    /// Hides PickupPointData; nothing in the game calls it.
    void LevelsDataFals();
    /// Releases the object tagged "Player" (non-kinematic); nothing in the game calls it.
    void ActivePlayer();
    /// Shows EndPointData (not the parking group); nothing in the game calls it.
    void ParkingElements();

    /// The stand has taken its truck; it acts no more in this scene.
    bool spent() const { return !flag; }

    void onStarted() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerExited(Collider& other) override;

  private:
    /// The truck that entered; empty until then.
    Ref<SceneObject> playertruck;
    Ref<GameController> gamecontroller;
    /// The stand still reacts; cleared by the truck's first entry.
    bool flag = true;
};

}  // namespace haulroad
