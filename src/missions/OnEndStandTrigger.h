// The delivery stand of a stand-based cargo level: the truck driving in is frozen for 8 seconds
// while it unloads, and the level switches to its parking phase.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class GameController;
template <class T>
class TypeBuilder;

class OnEndStandTrigger : public Behaviour {
  public:
    static constexpr const char* kTypeName = "OnEndStandTrigger";
    static void describe(TypeBuilder<OnEndStandTrigger>& t);

    Ref<SceneObject> LevelsData;
    Ref<SceneObject> ParkingData;

    /// The truck is inside a delivery stand.
    static inline bool isActivee = false;

    /// Ends the unloading pause: takes the delivered cargo off the truck, hides the load panel,
    /// releases the truck, shows the instructions.
    void FadeCam();
    /// Hides the cargo model of this stand's kind on the truck that entered.
    void CarGoDeActive();

    void onStarted() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerExited(Collider& other) override;

  private:
    bool flag = true;
    Ref<SceneObject> player;
    Ref<GameController> gamecontroller;
};

}  // namespace haulroad
