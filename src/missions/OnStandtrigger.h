// The pick-up stand of a stand-based cargo level: the truck driving in is frozen for 8 seconds
// while the cargo of the stand's kind is loaded and the level switches to its delivery phase.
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

    Ref<SceneObject> PickupPointData;
    Ref<SceneObject> EndPointData;

    /// The truck is inside a pick-up stand.
    static inline bool isActive = false;

    /// Ends the loading pause: hides the load panel, releases the truck, shows the instructions.
    void FadeCam();
    /// Shows the cargo model of this stand's kind on the truck that entered.
    void CarGoActive();
    void LevelsDataFals();
    void ActivePlayer();
    void ParkingElements();

    void onStarted() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerExited(Collider& other) override;

  private:
    Ref<SceneObject> playertruck;
    Ref<GameController> gamecontroller;
    bool flag = true;
};

}  // namespace haulroad
