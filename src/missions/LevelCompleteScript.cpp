// The finish area of a level.
#include "missions/LevelCompleteScript.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Countdown.h"
#include "core/GameController.h"
#include "core/GameNames.h"
#include "core/Wiring.h"
#include "missions/LevelFailedScript.h"
#include "missions/LevelUnlock.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"

namespace haulroad {

void LevelCompleteScript::describe(TypeBuilder<LevelCompleteScript>& t) {
    t.field("gamecontroller", &LevelCompleteScript::gamecontroller);
    t.field("flag", &LevelCompleteScript::flag);
    t.operation("LevelCompleteSummer", &LevelCompleteScript::LevelCompleteSummer);
    t.operation("LevelCompleteWinter", &LevelCompleteScript::LevelCompleteWinter);
}

void LevelCompleteScript::onStarted() {
    gamecontroller.reset(findObjectOfType<GameController>());
}

void LevelCompleteScript::onTriggerEntered(Collider& other) {
    if (other.object().tag() != tags::Player) return;
    if (object().tag() != tags::Finish) return;
    if (!flag) return;  // the finish acts once
    // The truck still drives after the time-up, so without this a level lost to the clock would
    // be won at the finish after all, its complete panel over the time-up panel.
    if (const GameController* gc = gamecontroller.get()) {
        if (const Countdown* timer = gc->timerobj.get(); timer && timer->isStoppedForGood()) return;
    }
    // The outcome flag is not consulted: a pending failure does not stop the finish. It is
    // cleared, so that no later collision, water or time-up turns the won level into a lost one.
    LevelFailedScript::flag = false;
    engine().gameStateToFill().outcome = LevelOutcome::Won;
    engine().gameStateToFill().failure = FailureCause::None;  // a pending failure came to nothing
    wiring::gameEvent(*this, "level complete");
    levelunlock::byMode(
        currentGameMode(), [this] { LevelCompleteSummer(); }, [this] { LevelCompleteWinter(); });
    if (GameController* gc = wiring::controller(*this, gamecontroller)) {
        gc->AllSoundOff();
        wiring::setActive(*this, gc->CompletePannel, true, "CompletePannel");
        if (Countdown* timer = gc->timerobj.get()) {
            timer->stopForGood();
        } else {
            wiring::reportMissing(*this, "timerobj");
        }
    }
    flag = false;
}

namespace {

// The levels of a mode are the children of its container, so a level added to the content moves
// the last one with it; without the container the shipped count stands.
std::int32_t lastLevel(const GameController* gc, Ref<SceneObject> GameController::*mode) {
    const SceneObject* root = gc ? (gc->*mode).get() : nullptr;
    if (!root || root->childCount() == 0) return LevelCompleteScript::kLastUnlockingLevel;
    return static_cast<std::int32_t>(
        std::min<std::size_t>(root->childCount(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void LevelCompleteScript::LevelCompleteSummer() {
    levelunlock::afterSummerLevel(*this, lastLevel(gamecontroller.get(), &GameController::LevelsMode));
}

void LevelCompleteScript::LevelCompleteWinter() {
    levelunlock::afterWinterLevel(*this, lastLevel(gamecontroller.get(), &GameController::TimeLapMode));
}

}  // namespace haulroad
