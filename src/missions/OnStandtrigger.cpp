// The pick-up stand, and the cargo table and pause end it shares with the delivery stand.
#include "missions/OnStandtrigger.h"

#include <array>
#include <string_view>

#include "core/GameController.h"
#include "core/GameNames.h"
#include "core/Wiring.h"
#include "platform/engine/Collider.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
void OnStandtrigger::describe(TypeBuilder<OnStandtrigger>& t) {
    t.field("PickupPointData", &OnStandtrigger::PickupPointData);
    t.field("EndPointData", &OnStandtrigger::EndPointData);
    t.field("playertruck", &OnStandtrigger::playertruck);
    t.field("gamecontroller", &OnStandtrigger::gamecontroller);
    t.field("flag", &OnStandtrigger::flag);
    t.staticField("isActive", &OnStandtrigger::isActive, false);
    t.operation("FadeCam", &OnStandtrigger::FadeCam);
    t.operation("CarGoActive", &OnStandtrigger::CarGoActive);
    t.operation("LevelsDataFals", &OnStandtrigger::LevelsDataFals);
    t.operation("ActivePlayer", &OnStandtrigger::ActivePlayer);
    t.operation("ParkingElements", &OnStandtrigger::ParkingElements);
}

std::optional<std::size_t> OnStandtrigger::cargoIndexOf(const std::string& tag) {
    static constexpr std::array<std::string_view, 7> kKinds{"wood",  "crate", "cement", "drum",
                                                            "wheel", "block", "barrel"};
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (tag == kKinds[i]) return i;
    }
    return std::nullopt;
}

void OnStandtrigger::setCargoShown(const Behaviour& who, SceneObject* truck, bool on) {
    if (!truck) return;  // no truck has entered yet
    auto index = cargoIndexOf(who.object().tag());
    if (!index) return;  // a stand of no cargo kind
    wiring::setChildActive(who, truck->child(0), *index, on, "the truck's cargo holder");
}

void OnStandtrigger::showLoadPanel(const Behaviour& who, const Ref<GameController>& controller,
                                   std::size_t indicator) {
    GameController* gc = wiring::controller(who, controller);
    if (!gc) return;
    SceneObject* panel = gc->TruckLoadPannel.get();
    wiring::setActive(who, panel, true, "TruckLoadPannel");
    wiring::setChildActive(who, panel, 0, indicator == 0, "TruckLoadPannel");
    wiring::setChildActive(who, panel, 1, indicator == 1, "TruckLoadPannel");
}

void OnStandtrigger::endStandPause(const Behaviour& who, const Ref<GameController>& controller,
                                   SceneObject* truck) {
    GameController* gc = wiring::controller(who, controller);
    if (gc) wiring::setActive(who, gc->TruckLoadPannel, false, "TruckLoadPannel");
    wiring::setKinematic(who, truck, false, "the stored truck");
    if (gc) wiring::setActive(who, gc->InstructionPannel, true, "InstructionPannel");
}

void OnStandtrigger::onStarted() {
    isActive = false;
    gamecontroller.reset(findObjectOfType<GameController>());
}

void OnStandtrigger::onTriggerEntered(Collider& other) {
    SceneObject& truck = other.object();
    if (truck.tag() != tags::Player) return;
    if (!flag) return;  // the stand is spent
    playertruck.reset(&truck);
    wiring::setKinematic(*this, &truck, true, "the entering truck");
    showLoadPanel(*this, gamecontroller, 0);
    wiring::setActive(*this, PickupPointData, false, "PickupPointData");
    wiring::setActive(*this, EndPointData, true, "EndPointData");
    scheduleCall("FadeCam", kPauseSeconds);
    CarGoActive();
    isActive = true;
    flag = false;
}

void OnStandtrigger::onTriggerExited(Collider& other) {
    if (other.object().tag() == tags::Player) isActive = false;
}

void OnStandtrigger::FadeCam() {
    endStandPause(*this, gamecontroller, playertruck.get());
}

void OnStandtrigger::CarGoActive() {
    setCargoShown(*this, playertruck.get(), true);
}

void OnStandtrigger::LevelsDataFals() {
    wiring::setActive(*this, PickupPointData, false, "PickupPointData");
}

void OnStandtrigger::ActivePlayer() {
    wiring::setKinematic(*this, engine().findWithTag(tags::Player), false, "the object tagged Player");
}

void OnStandtrigger::ParkingElements() {
    wiring::setActive(*this, EndPointData, true, "EndPointData");
}

}  // namespace haulroad
