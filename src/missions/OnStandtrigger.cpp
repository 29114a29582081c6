// The pick-up stand: the loading pause, then the delivery phase of the level.
#include "missions/OnStandtrigger.h"

#include "core/GameController.h"
#include "core/GameNames.h"
#include "core/Wiring.h"
#include "missions/StandSteps.h"
#include "platform/engine/Collider.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
// Turns the truck's first entry into a timed load: the truck is frozen, the load panel goes up,
// the level's groups are swapped and the cargo appears, all at once. Only the release waits,
// through FadeCam, for pauseSeconds. The remaining operations each repeat a single step by hand
// and do not touch the stand's flag.
void OnStandtrigger::describe(TypeBuilder<OnStandtrigger>& t) {
    t.field("PickupPointData", &OnStandtrigger::PickupPointData);
    t.field("EndPointData", &OnStandtrigger::EndPointData);
    t.field("pauseSeconds", &OnStandtrigger::pauseSeconds, FieldRange::between(0, 600));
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

void OnStandtrigger::onStarted() {
    // The static value is shared by the pick-up stands, so one left true by an earlier scene must
    // be cleared at the start.
    isActive = false;
    gamecontroller.reset(findObjectOfType<GameController>());
}

void OnStandtrigger::onTriggerEntered(Collider& other) {
    SceneObject& truck = other.object();
    if (truck.tag() != tags::Player) return;
    if (!flag) return;  // the stand is spent
    // Must come before CarGoActive below, which shows the cargo on the stored truck and does
    // nothing while there is none.
    playertruck.reset(&truck);
    wiring::setKinematic(*this, &truck, true, "the entering truck");
    if (GameController* gc = gamecontroller.get()) gc->holdTruck(*this);
    stands::showLoadPanel(*this, gamecontroller, 0);
    wiring::setActive(*this, PickupPointData, false, "PickupPointData");
    wiring::setActive(*this, EndPointData, true, "EndPointData");
    scheduleCall("FadeCam", pauseSeconds);
    // Given the same pauseSeconds as the scheduled FadeCam, so the shown progress ends with the
    // pause.
    stands::beginWork(*this, StandWork::Loading, pauseSeconds);
    CarGoActive();
    wiring::gameEvent(*this, "cargo loaded: " + object().tag());
    isActive = true;
    flag = false;
}

void OnStandtrigger::onTriggerExited(Collider& other) {
    if (other.object().tag() == tags::Player) isActive = false;
}

void OnStandtrigger::FadeCam() {
    // Unlike at the delivery stand, the cargo stays on: the truck carries it away.
    stands::endStandPause(*this, gamecontroller, playertruck.get());
}

void OnStandtrigger::CarGoActive() {
    stands::setCargoShown(*this, playertruck.get(), true);
}

void OnStandtrigger::LevelsDataFals() {
    wiring::setActive(*this, PickupPointData, false, "PickupPointData");
}

void OnStandtrigger::ActivePlayer() {
    // Finds the truck by tag, not through playertruck, so it does not depend on an entry; it
    // neither ends the controller's hold nor hides the load panel.
    wiring::setKinematic(*this, engine().findWithTag(tags::Player), false, "the object tagged Player");
    wiring::gameEvent(*this, "truck released");
}

void OnStandtrigger::ParkingElements() {
    wiring::setActive(*this, EndPointData, true, "EndPointData");
}

}  // namespace haulroad
