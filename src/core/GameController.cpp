// The gameplay scene's controller, its set-up: the level of the chosen mode, the truck on its
// start marker, the countdown of the timed mode. The other concerns have a file each:
// GameControllerCommands, -Truck, -Sound, -Music, -Reward and -Loading.
#include "core/GameController.h"

#include <iterator>
#include <string>

#include "core/Countdown.h"
#include "core/GameMode.h"
#include "core/LevelLayout.h"
#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiText.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {
namespace {

constexpr float kGameplayMusicVolume = 0.3f;
constexpr int kTargetFrameRate = 60;

// One row of the timed-mode table. Rows carry only an upper bound; the lower one is implied by the
// row before, so the lookup depends on their order.
struct TimeLimit {
    std::int32_t lastIndex;  // the row holds for level indices up to this one
    float minutes;
    float seconds;
};

// Countdown per timed-mode level index (level number - 1), in rising order of index.
constexpr TimeLimit kTimeLimits[] = {
    {1, 3, 0}, {3, 4, 0}, {6, 4, 30}, {10, 5, 0}, {12, 5, 30}, {14, 6, 0},
};
// Ties the table to the constant in the header: the last row ends at index 14, which makes 15
// levels. Extending the table without raising kTimeTableLevels stops the build.
static_assert(std::size(kTimeLimits) > 0 &&
              kTimeLimits[std::size(kTimeLimits) - 1].lastIndex + 1 == GameController::kTimeTableLevels);

}  // namespace

// Registers the fields and operations under the names given as strings. The stored level numbers,
// the truck holds and the paid, next and paused flags are not registered.
void GameController::describe(TypeBuilder<GameController>& t) {
    t.field("Env", &GameController::Env);
    t.field("Trucks", &GameController::Trucks);
    t.field("PausePannel", &GameController::PausePannel);
    t.field("CompletePannel", &GameController::CompletePannel);
    t.field("FailedPannel", &GameController::FailedPannel);
    t.field("Loading", &GameController::Loading);
    t.field("TruckLoadPannel", &GameController::TruckLoadPannel);
    t.field("InstructionPannel", &GameController::InstructionPannel);
    t.field("LevelModeNo", &GameController::LevelModeNo);
    t.field("TimeLapModeNo", &GameController::TimeLapModeNo);
    t.field("tempgameobject", &GameController::tempgameobject);
    t.field("TempPrice", &GameController::TempPrice);
    t.field("timerobj", &GameController::timerobj);
    t.field("LevelsMode", &GameController::LevelsMode);
    t.field("TimeLapMode", &GameController::TimeLapMode);
    t.field("FreeMode", &GameController::FreeMode);
    t.field("MusicGroup", &GameController::MusicGroup);
    t.field("CoinsTextCounter", &GameController::CoinsTextCounter);
    t.field("ChangeMusicButton", &GameController::ChangeMusicButton);
    t.field("Timers", &GameController::Timers);
    t.field("meterchange", &GameController::meterchange);
    t.field("CanvessTemp", &GameController::CanvessTemp);
    t.field("angles", &GameController::angles);
    t.field("CompleteRewardButton", &GameController::CompleteRewardButton);
    t.field("DriveButton", &GameController::DriveButton);
    t.operation("GenericFuntctionGameController", &GameController::GenericFuntctionGameController);
    t.operation("SetCompleteReward", &GameController::SetCompleteReward);
    t.operation("AllSoundON", &GameController::AllSoundON);
    t.operation("AllSoundOff", &GameController::AllSoundOff);
    t.operation("ChangeMusic", &GameController::ChangeMusic);
    t.operation("TimeSet", &GameController::TimeSet);
    t.operation("changem", &GameController::changem);
    t.operation("ControlHandle", &GameController::ControlHandle);
    t.operation("LoadingFun", &GameController::LoadingFun);
}

// Turns the stored level numbers, which count from 1, into child indices, which count from 0: a
// stored 3 becomes index 2. Without a store the indices keep the values they already had.
// onStarted relies on these indices to pick the level.
void GameController::onCreated() {
    if (PrefsStore* store = wiring::prefs(*this, "reading the stored level numbers")) {
        storedSummerLevel_ = PrefsKeys::LevelNoSummer.read(*store);
        storedWinterLevel_ = PrefsKeys::LevelNoWinter.read(*store);
        // Saturating, because a plain subtraction from the smallest stored number would be signed
        // overflow.
        LevelModeNo = saturatingSub(storedSummerLevel_, 1);
        TimeLapModeNo = saturatingSub(storedWinterLevel_, 1);
    }
    wiring::setActive(*this, Env, true, "Env");
    wiring::setActive(*this, Trucks, true, "Trucks");
}

// Prepares what all modes share first (time scale, frame rate, countdown, music volume), then sets
// up the one level or area of the chosen mode. Both level modes end with the truck frozen and the
// drive button shown; free mode leaves the truck as it is. Sound is switched last, once the
// level's objects are active.
void GameController::onStarted() {
    // The time scale is global, and ControlHandle and the end of the reward's count-up set it to
    // 0; without this a scene started after them would stand still.
    engine().setTimeScale(1);
    engine().setTargetFrameRate(kTargetFrameRate);
    // Replaces whatever was wired in the field. When the component is absent the set-up still goes
    // on, so later uses test the reference again.
    timerobj.reset(object().component<Countdown>());
    if (!timerobj) wiring::reportMissing(*this, "the TimeCounter on this object", "the countdown");
    engine().setScreenSleepTimeout(Engine::kNeverSleep);
    SoundManager* sound = SoundManager::Instance.get();
    // Null when either the sound manager or its music source is missing; both cases get the same
    // report.
    if (AudioSource* music = sound ? sound->audio_source.get() : nullptr) {
        music->volume = kGameplayMusicVolume;
    } else {
        wiring::reportMissing(*this, "the music source (SoundManager.Instance)", "setting the music volume");
    }

    const std::optional<GameMode> mode = currentGameMode();
    if (!mode) {
        log("GameController: mode " + std::to_string(gameModeSelector) +
            " is none of 0, 1, 2; no level is set up.");
        AllSoundON();
        return;
    }
    switch (*mode) {
        case GameMode::Free: {
            wiring::setActive(*this, FreeMode, true, "FreeMode");
            // The area plays the part of a level here: its first child is the start marker.
            if (SceneObject* area = FreeMode.get()) placeTruckOn(*area);
            wiring::gameEvent(*this, "level started: free");
            break;
        }
        case GameMode::Timed: {
            SceneObject* level = openLevel(TimeLapMode, TimeLapModeNo, storedWinterLevel_, "TimeLapMode");
            if (!level) return;  // no level to play: the rest of the set-up would act on nothing
            level->setActive(true);
            placeTruckOn(*level);
            wiring::setActive(*this, Timers, true, "Timers");
            if (Countdown* timer = timerobj.get()) timer->setEnabled(true);
            TimeSet();
            wiring::setActive(*this, CanvessTemp, false, "CanvessTemp");
            // The truck stays kinematic until the "Resume" command, which also hides the drive
            // button and lets the countdown go on.
            freezeTruck(true);
            showDriveButton(true);
            wiring::gameEvent(*this, "level started: winter " + std::to_string(storedWinterLevel_));
            break;
        }
        case GameMode::Levels: {
            SceneObject* level = openLevel(LevelsMode, LevelModeNo, storedSummerLevel_, "LevelsMode");
            if (!level) return;
            level->setActive(true);
            placeTruckOn(*level);
            wiring::setActive(*this, CanvessTemp, false, "CanvessTemp");
            freezeTruck(true);
            showDriveButton(true);
            wiring::gameEvent(*this, "level started: summer " + std::to_string(storedSummerLevel_));
            break;
        }
    }
    AllSoundON();
}

// Activates the container even when the index turns out to name no child. The level itself is
// returned without being activated; the caller does that. `storedLevel` serves only the log line,
// since the index may have saturated and would not show the number that was read.
SceneObject* GameController::openLevel(const Ref<SceneObject>& container, std::int32_t index,
                                       std::int32_t storedLevel, std::string_view mode) {
    SceneObject* parent = container.get();
    if (!parent) {
        wiring::reportMissing(*this, mode, "the level set-up");
        return nullptr;
    }
    parent->setActive(true);
    // A negative index must not reach the unsigned child lookup, where it would wrap to a huge one.
    SceneObject* level = index >= 0 ? parent->child(static_cast<std::size_t>(index)) : nullptr;
    if (!level) {
        log("GameController: the stored level number " + std::to_string(storedLevel) + " names no level of " +
            std::string(mode) + " (" + std::to_string(parent->childCount()) + " levels); set-up ends here.");
    }
    return level;
}

// Copies both position and rotation from the level's first child, or changes nothing when the
// truck or the marker is missing. If both are missing, only the truck is reported.
void GameController::placeTruckOn(SceneObject& level) {
    SceneObject* truck = Trucks.get();
    SceneObject* marker = level.child(0);
    if (!truck || !marker) {
        wiring::reportMissing(
            *this, truck ? "the start marker (child 0) of '" + level.name() + "'" : std::string("Trucks"),
            "placing the truck");
        return;
    }
    truck->setPosition(marker->position());
    truck->setRotation(marker->rotation());
}

// Picks the limit in order of precedence: the one the level states, if it can run, then the table
// row for its index. When neither applies the countdown is left untouched, as for an index of 15
// or more without a limit of its own.
void GameController::TimeSet() {
    if (currentGameMode() != GameMode::Timed) return;
    Countdown* timer = timerobj.get();
    if (!timer) {
        wiring::reportMissing(*this, "timerobj", "TimeSet");
        return;
    }
    // Has to come before the lookup below, where the cast would turn a negative index into a huge
    // unsigned one.
    if (TimeLapModeNo < 0) return;  // the author's values stay
    // A level that states its own limit in its file has it; the table holds for the others.
    SceneObject* container = TimeLapMode.get();
    // The container or the level may be absent here; the table still applies then, because it
    // needs only the index.
    SceneObject* level = container ? container->child(static_cast<std::size_t>(TimeLapModeNo)) : nullptr;
    if (const LevelLayout* layout = level ? level->component<LevelLayout>() : nullptr) {
        // An empty result means there is no usable limit, and control falls through to the table.
        if (const auto limit = layout->timeLimit()) {
            timer->setTimeLeft(static_cast<float>(limit->minutes), static_cast<float>(limit->seconds));
            return;
        }
        // Separates a limit that was stated but rejected, which is worth a message, from one that
        // was not stated at all.
        if (layout->statesTimeLimit())
            log("GameController: the time limit " + std::to_string(layout->timeLimitMinutes) + ":" +
                std::to_string(layout->timeLimitSeconds) + " of '" + level->name() +
                "' cannot run (minutes 0 or more, seconds 0 to 59, not both 0); the table holds.");
    }
    // The first row whose bound reaches the index wins: index 5 passes the rows ending at 1 and 3
    // and stops at 6, giving 4 minutes 30 seconds.
    for (const TimeLimit& row : kTimeLimits) {
        if (TimeLapModeNo <= row.lastIndex) {
            timer->setTimeLeft(row.minutes, row.seconds);
            return;
        }
    }
}

}  // namespace haulroad
