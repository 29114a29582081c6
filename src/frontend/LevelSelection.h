// The level selection screen of the main menu: mode chooser, the summer and winter level panels,
// and the background load of the gameplay scene with the chosen mode and level.
#pragma once

#include <cstdint>
#include <string>

#include "core/GameMode.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class LevelSelection : public Behaviour {
  public:
    static constexpr const char* kTypeName = "LevelSelection";
    static void describe(TypeBuilder<LevelSelection>& t);

    /// Mode for the next gameplay scene, as stored (see GameMode): the process-wide selector.
    static inline std::int32_t& DecisionValue = gameModeSelector;

    /// The main menu panel, shown when the screen is left.
    Ref<SceneObject> MainMenuPannel;
    /// The garage panel; this screen does not use it.
    Ref<SceneObject> VehicleSelectionPannel;
    /// The panel that holds the whole level selection screen.
    Ref<SceneObject> LevelSelectionPannel;
    /// The mode chooser (summer levels, winter timed levels, free driving).
    Ref<SceneObject> ModeSelection;
    /// The levels mode's level buttons: child k is level k + 1, its child 0 the lock.
    Ref<SceneObject> SummerLevelsPannel;
    /// The timed mode's level buttons, laid out as SummerLevelsPannel.
    Ref<SceneObject> WinterLevelsPannel;
    /// The loading screen shown while "GamePlay" loads.
    Ref<SceneObject> Loading;

    /// The screen buttons' commands; compared exactly, in a fixed order, the first match acts.
    void GenericFunctionLevelSelection(const std::string& action);
    /// Picks summer level `no` (1-based) and loads it, unless its button is locked.
    void OnLevelSelectSummer(std::int32_t no);
    /// Picks winter level `no` (1-based) of the timed mode and loads it, unless locked.
    void OnLevelSelectWinter(std::int32_t no);
    /// Stores the level picked for the mode numbered `val` (as the selector numbers them) and loads.
    void OnPlay(std::int32_t val);
    // By value: a routine outlives the call that started it, so a reference would dangle.
    /// Loads the named scene in the background; it replaces the menu when done.
    Routine LoadingFun(std::string SceneName);

    void onStarted() override;

  private:
    void openPanel(const Ref<SceneObject>& panel, const PrefsKeys::Int& unlockKey, const char* what);
    bool isOpenLevel(const Ref<SceneObject>& panel, std::int32_t no, const char* what) const;
    void storeLevel(const PrefsKeys::Int& key, std::int32_t level);
    void startLoading();
    void clickSound() const;

    /// The summer level last picked (1-based); 0 while none is.
    std::int32_t lastnoSummer = 0;
    /// The winter level last picked (1-based); 0 while none is.
    std::int32_t lastnoWinter = 0;
};

}  // namespace haulroad
