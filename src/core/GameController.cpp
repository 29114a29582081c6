// The gameplay scene's controller; see GameController.h.
#include "core/GameController.h"

#include <string>

#include "core/GameMode.h"
#include "core/GameNames.h"
#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "missions/TimeCounter.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/RigidBody.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiText.h"
#include "platform/services/Services.h"

namespace haulroad {
namespace {

constexpr std::int32_t kCompleteReward = 300;
constexpr std::int32_t kCountUpStep = 10;
constexpr std::int32_t kLastLevelBeforeMenu = 9;  // "Next" advances while the stored level is at most this
constexpr float kGameplayMusicVolume = 0.3f;
constexpr int kTargetFrameRate = 60;

struct TimeLimit {
    std::int32_t lastIndex;  // the row holds for level indices up to this one
    float minutes;
    float seconds;
};

// Countdown per timed-mode level index (level number - 1), in rising order of index.
constexpr TimeLimit kTimeLimits[] = {
    {1, 3, 0}, {3, 4, 0}, {6, 4, 30}, {10, 5, 0}, {12, 5, 30}, {14, 6, 0},
};

SoundManager* soundManager() {
    return SoundManager::Instance.get();
}

}  // namespace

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

// ---- Set-up ----

void GameController::onCreated() {
    if (PrefsStore* store = wiring::prefs(*this, "reading the stored level numbers")) {
        storedSummerLevel_ = PrefsKeys::LevelNoSummer.read(*store);
        storedWinterLevel_ = PrefsKeys::LevelNoWinter.read(*store);
        LevelModeNo = saturatingSub(storedSummerLevel_, 1);
        TimeLapModeNo = saturatingSub(storedWinterLevel_, 1);
    }
    wiring::setActive(*this, Env, true, "Env");
    wiring::setActive(*this, Trucks, true, "Trucks");
}

void GameController::onStarted() {
    engine().setTimeScale(1);
    engine().setTargetFrameRate(kTargetFrameRate);
    timerobj.reset(object().component<TimeCounter>());
    if (!timerobj) wiring::reportMissing(*this, "the TimeCounter on this object", "the countdown");
    engine().setScreenSleepTimeout(Engine::kNeverSleep);
    SoundManager* sound = soundManager();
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
            if (SceneObject* area = FreeMode.get()) placeTruckOn(*area);
            break;
        }
        case GameMode::Timed: {
            SceneObject* level = openLevel(TimeLapMode, TimeLapModeNo, storedWinterLevel_, "TimeLapMode");
            if (!level) return;  // no level to play: the rest of the set-up would act on nothing
            level->setActive(true);
            placeTruckOn(*level);
            wiring::setActive(*this, Timers, true, "Timers");
            if (TimeCounter* timer = timerobj.get()) timer->setEnabled(true);
            TimeSet();
            wiring::setActive(*this, CanvessTemp, false, "CanvessTemp");
            freezeTruck(true);
            break;
        }
        case GameMode::Levels: {
            SceneObject* level = openLevel(LevelsMode, LevelModeNo, storedSummerLevel_, "LevelsMode");
            if (!level) return;
            level->setActive(true);
            placeTruckOn(*level);
            wiring::setActive(*this, CanvessTemp, false, "CanvessTemp");
            freezeTruck(true);
            break;
        }
    }
    AllSoundON();
}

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

void GameController::freezeTruck(bool frozen) {
    SceneObject* truck = Trucks.get();
    RigidBody* body = truck ? truck->component<RigidBody>() : nullptr;
    if (!body) {
        wiring::reportMissing(*this, "the rigid body of Trucks",
                              frozen ? "freezing the truck" : "releasing the truck");
        return;
    }
    body->setKinematic(frozen);
}

void GameController::TimeSet() {
    if (currentGameMode() != GameMode::Timed) return;
    TimeCounter* timer = timerobj.get();
    if (!timer) {
        wiring::reportMissing(*this, "timerobj", "TimeSet");
        return;
    }
    if (TimeLapModeNo < 0) return;  // the author's values stay
    for (const TimeLimit& row : kTimeLimits) {
        if (TimeLapModeNo <= row.lastIndex) {
            timer->Minutes = row.minutes;
            timer->Seconds = row.seconds;
            return;
        }
    }
}

// ---- Commands ----

void GameController::GenericFuntctionGameController(const std::string& action) {
    if (action == "Resume") {
        AllSoundON();
        freezeTruck(false);
        if (currentGameMode() == GameMode::Timed) {
            if (TimeCounter* timer = timerobj.get()) {
                timer->check = true;
                timer->StartTime();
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
        freezeTruck(true);
        if (TimeCounter* timer = timerobj.get()) timer->check = false;
        wiring::setActive(*this, PausePannel, true, "PausePannel");
    } else if (action == "Next") {
        engine().setTimeScale(1);
        const std::optional<GameMode> mode = currentGameMode();
        const PrefsKeys::Int* key = mode == GameMode::Timed    ? &PrefsKeys::LevelNoWinter
                                    : mode == GameMode::Levels ? &PrefsKeys::LevelNoSummer
                                                               : nullptr;
        PrefsStore* store = key ? wiring::prefs(*this, "Next") : nullptr;
        if (!store) return;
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

// ---- Sound ----

std::vector<Ref<AudioSource>> GameController::collectAudioSources() {
    std::vector<Ref<AudioSource>> found;
    for (AudioSource* s : engine().findObjectsOfType<AudioSource>()) found.emplace_back(s);
    return found;
}

void GameController::AllSoundON() {
    tempgameobject = collectAudioSources();
    for (const auto& s : tempgameobject) {
        if (AudioSource* source = s.get()) source->setEnabled(true);
    }
    PrefsStore* store = wiring::prefs(*this, "AllSoundON");
    if (!store) return;
    const std::int32_t music = PrefsKeys::sound.read(*store);
    if (music != 0 && music != 1) return;  // neither on nor off: the music stays as it is
    SoundManager* sound = soundManager();
    if (!sound) {
        wiring::reportMissing(*this, "SoundManager.Instance", "switching the music");
        return;
    }
    if (music == 1) {
        sound->StopGamePlaySound();
    } else {
        sound->StartGamePlaySound();
    }
}

void GameController::AllSoundOff() {
    if (SoundManager* sound = soundManager()) {
        sound->StopGamePlaySound();
    } else {
        wiring::reportMissing(*this, "SoundManager.Instance", "stopping the music");
    }
    tempgameobject = collectAudioSources();
    for (const auto& s : tempgameobject) {
        if (AudioSource* source = s.get()) source->setEnabled(false);
    }
}

void GameController::ChangeMusic() {
    PrefsStore* store = wiring::prefs(*this, "ChangeMusic");
    if (!store) return;
    if (!store->hasKey(PrefsKeys::Index)) PrefsKeys::Index.write(*store, 0);
    const std::int32_t index = PrefsKeys::Index.read(*store);
    if (index < 0 || static_cast<std::size_t>(index) >= MusicGroup.size()) return;
    std::int32_t next = saturatingAdd(index, 1);
    PrefsKeys::Index.write(*store, next);
    if (static_cast<std::size_t>(next) == MusicGroup.size()) {
        next = 0;
        PrefsKeys::Index.write(*store, next);
    }
    SoundManager* sound = soundManager();
    if (!sound) {
        wiring::reportMissing(*this, "SoundManager.Instance", "ChangeMusic");
        return;
    }
    sound->PlayMusic(MusicGroup[static_cast<std::size_t>(next)]);
}

// ---- Completion reward ----

void GameController::SetCompleteReward() {
    startRoutine(CountUp(kCompleteReward));
    if (PrefsStore* store = wiring::prefs(*this, "paying the completion reward")) {
        PrefsKeys::Game_Coins.write(*store,
                                    saturatingAdd(PrefsKeys::Game_Coins.read(*store), kCompleteReward));
    }
}

Routine GameController::CountUp(std::int32_t target) {
    const bool below = TempPrice < target;  // tested before the wait, as each step has always done
    co_await WaitEndOfFrame{};
    if (below) {
        if (SoundManager* sound = soundManager()) sound->ButtonSound();
        TempPrice = saturatingAdd(TempPrice, kCountUpStep);
        if (UiText* text = CoinsTextCounter.get()) {
            text->setText(std::to_string(TempPrice));
        } else {
            wiring::reportMissing(*this, "CoinsTextCounter", "showing the count-up");
        }
        startRoutine(CountUp(target));
        co_return;
    }
    TempPrice = 0;
    engine().setTimeScale(0);
}

// ---- Loading and small steps ----

Routine GameController::LoadingFun(const std::string& sceneName) {
    wiring::setActive(*this, Loading, true, "Loading");
    auto progress = engine().loadSceneInBackground(sceneName);
    while (!progress->done) co_await WaitFrame{};
}

void GameController::ResetPosition(SceneObject& target) {
    const Vec3 e = target.eulerAngles();
    angles = {e.x, e.y, 0};
    target.setEulerAngles(angles);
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
