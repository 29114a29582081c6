// Water trigger volume: the player's truck entering it fails the level 1 second later.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class GameController;
template <class T>
class TypeBuilder;

class WaterCollision : public Behaviour {
  public:
    static constexpr const char* kTypeName = "WaterCollision";
    static void describe(TypeBuilder<WaterCollision>& t);

    /// Replaced by the scene's controller before the first frame, whatever the scene set.
    Ref<GameController> obj;

    /// Shows the failure; run by name 1 s after the truck enters the water.
    void LevelFailedFun();

    void onStarted() override;
    void onTriggerEntered(Collider& other) override;
};

}  // namespace haulroad
