// The delivery stand of a stand-based cargo level: the truck driving in is frozen (8 seconds unless the level
// says otherwise) while it unloads, and the level switches to its parking phase.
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

    /// The level's group of the earlier phases; hidden when the truck enters.
    Ref<SceneObject> LevelsData;
    /// The parking phase's group; shown when the truck enters.
    Ref<SceneObject> ParkingData;
    /// How long the truck is held at the stand, seconds of game time (the level may set its own).
    float pauseSeconds = 8;

    /// The truck is inside a delivery stand.
    static inline bool isActivee = false;

    /// Ends the unloading pause: takes the delivered cargo off the truck, hides the load panel,
    /// releases the truck, shows the instructions.
    void FadeCam();
    /// Hides the cargo model of this stand's kind on the truck that entered.
    void CarGoDeActive();

    /// The stand has taken its truck; it acts no more in this scene.
    bool spent() const { return !flag; }

    void onStarted() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerExited(Collider& other) override;

  private:
    /// The stand still reacts; cleared by the truck's first entry.
    bool flag = true;
    /// The truck that entered; empty until then.
    Ref<SceneObject> player;
    Ref<GameController> gamecontroller;
};

}  // namespace haulroad
