// The level selection screen: opens the level buttons the saved unlock counts allow, and starts
// the gameplay scene with the picked mode and level.
#include "frontend/LevelSelection.h"

#include "core/GameNames.h"
#include "core/PrefsKeys.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "frontend/LevelButtons.h"
#include "platform/engine/TypeInfo.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {

// Runs the level selection screen from unlocking buttons to loading the gameplay scene. onStarted
// shows the mode choice and opens buttons from the stored unlock counts. A level pick is checked
// against its lock, remembered in lastnoSummer or lastnoWinter, and passed on to OnPlay, which
// stores it and starts the load. Free driving skips the level and only sets DecisionValue, the
// static that carries the mode to the next scene.
void LevelSelection::describe(TypeBuilder<LevelSelection>& t) {
    t.field("MainMenuPannel", &LevelSelection::MainMenuPannel);
    t.field("VehicleSelectionPannel", &LevelSelection::VehicleSelectionPannel);
    t.field("LevelSelectionPannel", &LevelSelection::LevelSelectionPannel);
    t.field("ModeSelection", &LevelSelection::ModeSelection);
    t.field("SummerLevelsPannel", &LevelSelection::SummerLevelsPannel);
    t.field("WinterLevelsPannel", &LevelSelection::WinterLevelsPannel);
    t.field("Loading", &LevelSelection::Loading);
    t.field("lastnoSummer", &LevelSelection::lastnoSummer);
    t.field("lastnoWinter", &LevelSelection::lastnoWinter);
    t.staticField("DecisionValue", &LevelSelection::DecisionValue, toStored(GameMode::Levels));
    t.operation("GenericFunctionLevelSelection", &LevelSelection::GenericFunctionLevelSelection);
    t.operation("OnLevelSelectSummer", &LevelSelection::OnLevelSelectSummer);
    t.operation("OnLevelSelectWinter", &LevelSelection::OnLevelSelectWinter);
    t.operation("OnPlay", &LevelSelection::OnPlay);
    t.operation("LoadingFun", &LevelSelection::LoadingFun);
}

void LevelSelection::onStarted() {
    // Sets normal speed whatever time scale was in force before this screen started.
    engine().setTimeScale(1);
    wiring::setActive(*this, ModeSelection, true, "ModeSelection");
    wiring::setActive(*this, WinterLevelsPannel, false, "WinterLevelsPannel");
    wiring::setActive(*this, SummerLevelsPannel, false, "SummerLevelsPannel");
    // 0 means no level picked yet, and OnPlay loads nothing while it holds.
    lastnoSummer = 0;
    openPanel(SummerLevelsPannel, PrefsKeys::UnlockLevelsSummer, "SummerLevelsPannel");
    lastnoWinter = 0;
    openPanel(WinterLevelsPannel, PrefsKeys::UnlockLevelsWinter, "WinterLevelsPannel");
}

// Without a prefs store no button is opened, so the locks keep the state the scene gave them. Only
// a count of exactly 0 is replaced and saved as 1; a negative or too large count goes on to
// levelbuttons::open, which logs it.
void LevelSelection::openPanel(const Ref<SceneObject>& panel, const PrefsKeys::Int& unlockKey,
                               const char* what) {
    PrefsStore* store = wiring::prefs(*this);
    if (!store) return;
    std::int32_t count = unlockKey.read(*store);
    if (count == 0) {  // not set yet: level 1 is always open
        unlockKey.write(*store, 1);
        count = 1;
    }
    levelbuttons::open(*this, panel.get(), count, unlockKey.name, what);
}

// The action strings are matched exactly, including case. The click sounds first, whichever branch
// follows.
void LevelSelection::GenericFunctionLevelSelection(const std::string& action) {
    clickSound();
    if (action == "Summer") {
        wiring::setActive(*this, SummerLevelsPannel, true, "SummerLevelsPannel");
        wiring::setActive(*this, ModeSelection, false, "ModeSelection");
    } else if (action == "Winter") {
        wiring::setActive(*this, WinterLevelsPannel, true, "WinterLevelsPannel");
        wiring::setActive(*this, ModeSelection, false, "ModeSelection");
    } else if (action == "BackMode") {
        wiring::setActive(*this, ModeSelection, true, "ModeSelection");
        wiring::setActive(*this, WinterLevelsPannel, false, "WinterLevelsPannel");
        wiring::setActive(*this, SummerLevelsPannel, false, "SummerLevelsPannel");
    } else if (action == "Free") {
        // Free mode has no level number to store, so it bypasses OnPlay and goes straight to the
        // load.
        DecisionValue = toStored(GameMode::Free);
        startLoading();
    } else {
        // Any string not matched above lands here and returns to the main menu, so a misspelt
        // action closes the level selection.
        wiring::setActive(*this, MainMenuPannel, true, "MainMenuPannel");
        wiring::setActive(*this, WinterLevelsPannel, false, "WinterLevelsPannel");
        wiring::setActive(*this, SummerLevelsPannel, false, "SummerLevelsPannel");
        wiring::setActive(*this, LevelSelectionPannel, false, "LevelSelectionPannel");
    }
}

void LevelSelection::OnLevelSelectSummer(std::int32_t no) {
    if (!isOpenLevel(SummerLevelsPannel, no, "SummerLevelsPannel")) return;
    // Must be set before OnPlay, which reads the number from this field and not from an argument.
    lastnoSummer = no;
    OnPlay(toStored(GameMode::Levels));
    DecisionValue =
        toStored(GameMode::Levels);  // after the load has started; the new scene starts later and sees it
}

// The winter twin of OnLevelSelectSummer: winter levels are played in Timed mode, summer levels in
// Levels mode. Each season remembers its own pick.
void LevelSelection::OnLevelSelectWinter(std::int32_t no) {
    if (!isOpenLevel(WinterLevelsPannel, no, "WinterLevelsPannel")) return;
    lastnoWinter = no;
    OnPlay(toStored(GameMode::Timed));
    DecisionValue = toStored(GameMode::Timed);
}

// The lock overlay is the only record consulted here; the stored unlock count is not read again. A
// missing panel or overlay counts as closed.
bool LevelSelection::isOpenLevel(const Ref<SceneObject>& panel, std::int32_t no, const char* what) const {
    SceneObject* buttons = panel.get();
    if (!buttons) {
        wiring::reportMissing(*this, what);
        return false;
    }
    // A number that names no button of the panel is no level at all: ignored like a locked one.
    if (no < 1 || static_cast<std::size_t>(no) > buttons->childCount()) return false;
    // Levels count from 1 and children from 0, so level 5 is child 4. The range check above keeps
    // the subtraction from wrapping at 0.
    SceneObject* lock = buttons->child(static_cast<std::size_t>(no) - 1)->child(0);
    if (!lock) {
        wiring::reportMissing(*this, std::string(what) + " button " + std::to_string(no) + " lock overlay");
        return false;
    }
    return !lock->activeInHierarchy();
}

// Takes the stored form of a mode. Free, an unknown value, or a season without a pick matches
// neither branch, so only the click is heard.
void LevelSelection::OnPlay(std::int32_t val) {
    const std::optional<GameMode> mode = toGameMode(val);
    if (mode == GameMode::Timed && lastnoWinter != 0) {
        // The level is written before the load begins, so the gameplay scene can find it in the
        // prefs.
        storeLevel(PrefsKeys::LevelNoWinter, lastnoWinter);
        startLoading();
    } else if (mode == GameMode::Levels && lastnoSummer != 0) {
        storeLevel(PrefsKeys::LevelNoSummer, lastnoSummer);
        startLoading();
    }
    clickSound();
}

// Without a store the level is reported and not saved, yet the caller still starts the load.
void LevelSelection::storeLevel(const PrefsKeys::Int& key, std::int32_t level) {
    if (PrefsStore* store = wiring::prefs(*this)) key.write(*store, level);
}

void LevelSelection::startLoading() {
    // The overlay is switched on before the load is requested, so it covers the wait.
    wiring::setActive(*this, Loading, true, "Loading");
    startRoutine(LoadingFun(scenenames::GamePlay));
}

// The name is taken by value because the routine can outlive the caller's string across its waits.
// It checks progress once per frame until the load is done.
Routine LevelSelection::LoadingFun(std::string SceneName) {
    auto progress = engine().loadSceneInBackground(SceneName);
    while (!progress->done) co_await WaitFrame{};
}

// A missing manager costs only a log line, so the screen also works when started without the boot
// scene.
void LevelSelection::clickSound() const {
    if (SoundManager* sounds = SoundManager::Instance.get()) {
        sounds->ButtonSound();
    } else {
        wiring::reportMissing(*this, "the SoundManager");
    }
}

}  // namespace haulroad
