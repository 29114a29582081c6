// Failure watcher on the player's truck and the failure display it shares with the water watcher.
#include "missions/LevelFailedScript.h"

#include "core/Countdown.h"
#include "core/GameController.h"
#include "core/Wiring.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void LevelFailedScript::describe(TypeBuilder<LevelFailedScript>& t) {
    t.field("gameController", &LevelFailedScript::gameController);
    t.operation("LevelFailedd", &LevelFailedScript::LevelFailedd);
    t.staticField("flag", &LevelFailedScript::flag, true);
}

void LevelFailedScript::onStarted() {
    flag = true;
    gameController.reset(findObjectOfType<GameController>());
}

void LevelFailedScript::onCollisionBegan(Collider& other) {
    const std::string& name = other.object().name();
    if (name != "RoadFailed" && name != "Terrain" && name != "Water") return;
    if (!flag) return;  // the outcome is already decided
    log(name);
    wiring::gameEvent(*this, std::string("level failed: ") + (name == "Terrain"      ? "terrain"
                                                              : name == "RoadFailed" ? "road edge"
                                                                                     : "water"));
    scheduleCall("LevelFailedd", 2.0f);
    flag = false;
    GameStateView& view = engine().gameStateToFill();
    view.outcome = LevelOutcome::Failed;
    view.failure = name == "Terrain"      ? FailureCause::Terrain
                   : name == "RoadFailed" ? FailureCause::FailureObject
                                          : FailureCause::Water;
}

void LevelFailedScript::LevelFailedd() {
    showFailure(*this, gameController);
}

void LevelFailedScript::showFailure(const Behaviour& who, const Ref<GameController>& controller) {
    GameController* gc = wiring::controller(who, controller);
    if (!gc) return;
    wiring::setKinematic(who, gc->Trucks.get(), true, "Trucks");
    gc->holdTruck(who);  // a lost level keeps its truck: no "Resume" lets it drive on
    wiring::setActive(who, gc->FailedPannel, true, "FailedPannel");
    gc->AllSoundOff();
    // A lost level's clock stops where it stood: counting on behind the failed panel, it would
    // bring the time-up over it.
    if (Countdown* timer = gc->timerobj.get()) timer->stopForGood();
}

}  // namespace haulroad
