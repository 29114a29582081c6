// The pick-up stand of a stand-based cargo level: the truck driving in is frozen for 8 seconds
// while the cargo of the stand's kind is loaded and the level switches to its delivery phase.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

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

    /// The child of the cargo holder that shows the cargo of a stand tagged `tag`: "wood" 0,
    /// "crate" 1, "cement" 2, "drum" 3, "wheel" 4, "block" 5, "barrel" 6; none for other tags.
    static std::optional<std::size_t> cargoIndexOf(const std::string& tag);
    /// Shows or hides, on `truck`'s cargo holder (its child 0), the cargo model of `who`'s tag.
    static void setCargoShown(const Behaviour& who, SceneObject* truck, bool on);
    /// How long either stand keeps the truck, in seconds of game time.
    static constexpr float kPauseSeconds = 8.0f;
    /// Shows the truck-load panel with only its child `indicator` (0 loading, 1 unloading) on.
    static void showLoadPanel(const Behaviour& who, const Ref<GameController>& controller,
                              std::size_t indicator);
    /// The pause's end at either stand: load panel off, `truck` released, instructions on.
    static void endStandPause(const Behaviour& who, const Ref<GameController>& controller,
                              SceneObject* truck);

  private:
    Ref<SceneObject> playertruck;
    Ref<GameController> gamecontroller;
    bool flag = true;
};

}  // namespace haulroad
