// The delivery stand: unloading pause, then the parking phase of the level.
#include "missions/OnEndStandTrigger.h"

#include "core/GameController.h"
#include "core/GameNames.h"
#include "core/Wiring.h"
#include "missions/StandSteps.h"
#include "platform/engine/Collider.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {
// Takes the truck's first entry as the delivery: it freezes the truck, swaps the level's groups at
// once and schedules FadeCam for the end of the pause. FadeCam then removes the cargo and hands
// over to the shared stand steps, which release the truck. The truck is stored on entry because
// the delayed call gets no argument.
void OnEndStandTrigger::describe(TypeBuilder<OnEndStandTrigger>& t) {
    t.field("LevelsData", &OnEndStandTrigger::LevelsData);
    t.field("ParkingData", &OnEndStandTrigger::ParkingData);
    t.field("pauseSeconds", &OnEndStandTrigger::pauseSeconds, FieldRange::between(0, 600));
    t.field("flag", &OnEndStandTrigger::flag);
    t.field("player", &OnEndStandTrigger::player);
    t.staticField("isActivee", &OnEndStandTrigger::isActivee, false);
    t.field("gamecontroller", &OnEndStandTrigger::gamecontroller);
    t.operation("FadeCam", &OnEndStandTrigger::FadeCam);
    t.operation("CarGoDeActive", &OnEndStandTrigger::CarGoDeActive);
}

void OnEndStandTrigger::onStarted() {
    // Static, so it is shared by the delivery stands and can outlive a scene; a starting stand
    // must clear what the last one left.
    isActivee = false;
    gamecontroller.reset(findObjectOfType<GameController>());
}

void OnEndStandTrigger::onTriggerEntered(Collider& other) {
    SceneObject& truck = other.object();
    if (truck.tag() != tags::Player) return;
    if (!flag) return;  // the stand is spent
    log("TruckEnter");
    player.reset(&truck);
    stands::showLoadPanel(*this, gamecontroller, 1);
    wiring::setKinematic(*this, &truck, true, "the entering truck");
    if (GameController* gc = gamecontroller.get()) gc->holdTruck(*this);
    if (SceneObject* wooden = engine().findWithTag(tags::Wooden)) wooden->setActive(false);
    wiring::setActive(*this, ParkingData, true, "ParkingData");
    wiring::setActive(*this, LevelsData, false, "LevelsData");
    scheduleCall("FadeCam", pauseSeconds);
    stands::beginWork(*this, StandWork::Unloading, pauseSeconds);
    wiring::gameEvent(*this, "cargo delivered");
    // Cleared on entry and not at the pause's end, so a second entry meanwhile cannot schedule
    // another FadeCam.
    flag = false;
    isActivee = true;
}

void OnEndStandTrigger::onTriggerExited(Collider& other) {
    // A spent stand no longer raises isActivee, but leaving it still clears it.
    if (other.object().tag() == tags::Player) isActivee = false;
}

void OnEndStandTrigger::FadeCam() {
    CarGoDeActive();  // unloaded: the delivered cargo leaves the truck
    stands::endStandPause(*this, gamecontroller, player.get());
}

void OnEndStandTrigger::CarGoDeActive() {
    // The model is picked by this stand's own tag, so a stand tagged "drum" hides child 3 whatever
    // was loaded.
    stands::setCargoShown(*this, player.get(), false);
}

}  // namespace haulroad
