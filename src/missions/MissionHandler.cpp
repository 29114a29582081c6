// The cargo mission on the player's truck.
#include "missions/MissionHandler.h"

#include <array>
#include <string_view>

#include "core/Countdown.h"
#include "core/GameController.h"
#include "core/GameNames.h"
#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "missions/LevelFailedScript.h"
#include "missions/LevelUnlock.h"
#include "missions/StandSteps.h"
#include "platform/engine/AnimationPlayer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {
namespace {

// Reacts to the volumes the truck drives into and runs two paths, each taken at most once: a timed
// cargo load and a win at the end point. Both freeze the truck; the load releases it after 1.5 +
// 3.0 = 4.5 seconds, while the win keeps it frozen and pays out after 2.5. They may overlap, so
// they share state: flagEndPoint tells a running load that the truck now belongs to the win, and
// loadedCargo_ tells the payout which model to take off. LevelFailedScript::flag settles win
// against failure: whichever clears it first decides the level.
constexpr float kDoorOpenSeconds = 1.5f;
// Serves both as the duration told to the presentation and as the wait itself, so the two end
// together.
constexpr float kLoadingSeconds = 3.0f;
constexpr float kRewardDelaySeconds = 2.5f;

}  // namespace

void MissionHandler::describe(TypeBuilder<MissionHandler>& t) {
    t.field("flagPickUp", &MissionHandler::flagPickUp);
    t.field("flagEndPoint", &MissionHandler::flagEndPoint);
    t.field("gameController", &MissionHandler::gameController);
    t.field("othergameobject", &MissionHandler::othergameobject);
    t.field("BackDoor", &MissionHandler::BackDoor);
    t.operation("LevelCompleteSummer", &MissionHandler::LevelCompleteSummer);
    t.operation("LevelCompleteWinter", &MissionHandler::LevelCompleteWinter);
}

std::optional<std::int32_t> MissionHandler::cargoIndexOf(const std::string& tag) {
    // The position is the child index on the cargo holder, so the order must follow the model. The
    // stands keep another list: "Drum" is 2 here, "drum" is 3 there.
    static constexpr std::array<std::string_view, 4> kKinds{"Wood", "Crate", "Drum", "Wheel"};
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (tag == kKinds[i]) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

void MissionHandler::onStarted() {
    gameController.reset(findObjectOfType<GameController>());
}

void MissionHandler::onTriggerEntered(Collider& other) {
    SceneObject& volume = other.object();
    othergameobject.reset(&volume);  // whatever it is: a running load reveals the latest one
    if (object().tag() != tags::Player) return;
    if (auto index = cargoIndexOf(volume.tag())) {
        if (!flagPickUp) return;  // a level loads cargo once
        startRoutine(TruckLoad(*index));
        log("Load");
        return;
    }
    if (volume.tag() == tags::EndPoint && flagEndPoint) takeEndPoint();
}

void MissionHandler::takeEndPoint() {
    if (!LevelFailedScript::flag) return;  // already decided; the end point stays armed
    // Cleared before the rest of the win, so a collision that follows returns early in
    // LevelFailedScript and cannot overwrite the outcome.
    LevelFailedScript::flag = false;
    flagEndPoint = false;
    engine().gameStateToFill().outcome = LevelOutcome::Won;
    // The level is won: a countdown left running would cover the win with its time-up, and no
    // "Resume" may let the truck drive on.
    if (GameController* gc = gameController.get()) {
        if (Countdown* timer = gc->timerobj.get()) timer->stopForGood();
        gc->holdTruck(*this);
    }
    wiring::gameEvent(*this, "cargo delivered");
    wiring::gameEvent(*this, "level complete");
    wiring::setKinematic(*this, &object(), true, "the truck");
    playBackDoor("BackDoor");
    SoundManager* sounds = SoundManager::Instance.get();
    AudioSource* source = object().component<AudioSource>();
    if (sounds && source) {
        source->playOneShot(sounds->clapping);
    } else {
        // With both missing, only the SoundManager is reported; either way the win goes on without
        // applause.
        wiring::reportMissing(*this, sounds ? "the truck's audio source" : "the SoundManager");
    }
    levelunlock::byMode(
        currentGameMode(), [this] { LevelCompleteSummer(); }, [this] { LevelCompleteWinter(); });
    // The unlock is written by now; only the cargo's removal, the coins and the panel wait for the
    // delay.
    startRoutine(TruckUnLoad());
}

void MissionHandler::playBackDoor(const char* state) {
    AnimationPlayer* door = BackDoor.get();
    if (!door) {
        wiring::reportMissing(*this, "BackDoor");
        return;
    }
    // The end point can be reached without a load, so the door is enabled here for named states
    // too.
    door->setEnabled(true);
    if (state) door->play(state);
}

Routine MissionHandler::TruckLoad(std::int32_t WhichThings) {
    flagPickUp = false;
    wiring::setKinematic(*this, &object(), true, "the truck");
    if (GameController* holder = gameController.get()) holder->holdTruck(*this);
    playBackDoor(nullptr);  // enabling plays its default state
    co_await WaitSeconds{kDoorOpenSeconds};

    // The panel shows its loading indicator, as at a pick-up stand; with neither it is blank.
    stands::showLoadPanel(*this, gameController, 0);
    stands::beginWork(*this, StandWork::Loading, kLoadingSeconds);
    wiring::setChildActive(*this, object().child(0), static_cast<std::size_t>(WhichThings), true,
                           "the cargo holder");
    if (SceneObject* pickup = othergameobject.get())
        wiring::gameEvent(*this, "cargo loaded: " + pickup->tag());
    // Set 1.5 seconds into the load. Even a win right after the pick-up pays out 2.5 seconds
    // later, so it finds the cargo to remove.
    loadedCargo_ = WhichThings;
    // Looked up only after the door's wait, so this may be a later volume than the one that began
    // the load; WhichThings still holds the kind chosen at entry.
    if (SceneObject* pickup = othergameobject.get()) {
        pickup->setActive(false);
        SceneObject* group = pickup->parent();
        // The group's last child comes on: with three children, the one at index 2.
        if (group && group->childCount() > 0) group->child(group->childCount() - 1)->setActive(true);
    } else {
        wiring::reportMissing(*this, "the pick-up object");
    }
    co_await WaitSeconds{kLoadingSeconds};
    // Progress, panel and door are dealt with before the check for a win, so a load overtaken by
    // the end point does not leave its panel up.
    stands::endWork(*this);

    GameController* gc = wiring::controller(*this, gameController);
    if (gc) wiring::setActive(*this, gc->TruckLoadPannel, false, "TruckLoadPannel");
    playBackDoor("BackDoorW");
    // Won meanwhile: the end point holds the truck, under the same holder as this load.
    if (!flagEndPoint) co_return;
    // A pause that came during the load keeps the truck until "Resume".
    if (!gc || gc->endTruckHold(*this)) {
        wiring::setKinematic(*this, &object(), false, "the truck");
        wiring::gameEvent(*this, "truck released");
    }
}

Routine MissionHandler::TruckUnLoad() {
    co_await WaitSeconds{kRewardDelaySeconds};
    // Empty when the level was won without a load; then there is no model to hide.
    if (loadedCargo_) {  // delivered: the cargo leaves the truck
        wiring::setChildActive(*this, object().child(0), static_cast<std::size_t>(*loadedCargo_), false,
                               "the cargo holder");
        loadedCargo_.reset();
    }
    if (PrefsStore* store = wiring::prefs(*this)) {
        PrefsKeys::Game_Coins.write(*store,
                                    saturatingAdd(PrefsKeys::Game_Coins.read(*store), kEndPointCoins));
        wiring::gameEvent(*this, "coins paid: " + std::to_string(kEndPointCoins));
    }
    GameController* gc = wiring::controller(*this, gameController);
    // The coins are already paid here, so a missing controller costs only the panel and the
    // silencing.
    if (!gc) co_return;
    wiring::setActive(*this, gc->CompletePannel, true, "CompletePannel");
    gc->AllSoundOff();
}

void MissionHandler::LevelCompleteSummer() {
    // With level 4 played and 4 the highest open, 5 is stored; level 3 replayed with 7 open
    // changes nothing, nor does level 10, the cap.
    levelunlock::afterSummerLevel(*this, kLastUnlockingLevel);
}

void MissionHandler::LevelCompleteWinter() {
    levelunlock::afterWinterLevel(*this, kLastUnlockingLevel);
}

}  // namespace haulroad
