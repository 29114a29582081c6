// The gameplay buttons' commands (resume, restart, menu, pause, next, rate us) and the small steps
// that panels and buttons call.
#include "core/GameController.h"

#include "core/Countdown.h"
#include "core/GameMode.h"
#include "core/GameNames.h"
#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/Wiring.h"
#include "platform/services/PrefsStore.h"
#include "platform/services/Services.h"

namespace haulroad {
namespace {

constexpr std::int32_t kLastLevelBeforeMenu = 9;  // "Next" advances while the stored level is at most this

}  // namespace

void GameController::GenericFuntctionGameController(const std::string& action) {
    if (action == "Resume") {
        AllSoundON();
        paused_ = false;
        showDriveButton(false);  // the release at the start of the level is done
        // A stand or a cargo load keeps its truck for its fixed pause; its own end releases it.
        if (!truckHeld()) freezeTruck(false);
        if (currentGameMode() == GameMode::Timed) {
            if (Countdown* timer = timerobj.get()) {
                timer->resume();
            } else {
                wiring::reportMissing(*this, "timerobj", "restarting the countdown");
            }
        }
        wiring::setActive(*this, PausePannel, false, "PausePannel");
        engine().setTimeScale(1);
    } else if (action == "Restart") {
        engine().setTimeScale(1);
        startRoutine(LoadingFun(scenenames::GamePlay));
    } else if (action == "MainMenu") {
        engine().setTimeScale(1);
        startRoutine(LoadingFun(scenenames::MainMenu));
    } else if (action == "Pause") {
        AllSoundOff();
        paused_ = true;
        freezeTruck(true);
        if (Countdown* timer = timerobj.get()) timer->hold();
        wiring::setActive(*this, PausePannel, true, "PausePannel");
    } else if (action == "Next") {
        engine().setTimeScale(1);
        const std::optional<GameMode> mode = currentGameMode();
        const PrefsKeys::Int* key = mode == GameMode::Timed    ? &PrefsKeys::LevelNoWinter
                                    : mode == GameMode::Levels ? &PrefsKeys::LevelNoSummer
                                                               : nullptr;
        PrefsStore* store = key ? wiring::prefs(*this, "Next") : nullptr;
        if (!store) return;
        // The new scene comes a few frames later and the panel stays pressable until then; each
        // further press would move on one more level, past the ones that are open.
        if (nextTaken_) {
            log("GameController: Next is already on its way to the next level.");
            return;
        }
        nextTaken_ = true;
        const std::int32_t level = key->read(*store);
        if (level <= kLastLevelBeforeMenu) {
            key->write(*store, saturatingAdd(level, 1));
            startRoutine(LoadingFun(scenenames::GamePlay));
        } else {
            startRoutine(LoadingFun(scenenames::MainMenu));
        }
    } else if (action == "RateUs") {
        if (!engine().hasServices()) {
            wiring::reportMissing(*this, "the services", "RateUs");
            return;
        }
        Services& services = engine().services();
        services.device.openLink(services.settings.GameplayRateLink);
    }
}

void GameController::changem() {
    SceneObject* meter = meterchange.get();
    if (!meter) {
        wiring::reportMissing(*this, "meterchange", "changem");
        return;
    }
    meter->setActive(!meter->activeInHierarchy());
}

void GameController::ControlHandle() {
    engine().setTimeScale(0);
}

}  // namespace haulroad
