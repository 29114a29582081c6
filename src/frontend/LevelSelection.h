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

    Ref<SceneObject> MainMenuPannel;
    Ref<SceneObject> VehicleSelectionPannel;
    Ref<SceneObject> LevelSelectionPannel;
    Ref<SceneObject> ModeSelection;
    Ref<SceneObject> SummerLevelsPannel;
    Ref<SceneObject> WinterLevelsPannel;
    Ref<SceneObject> Loading;

    void GenericFunctionLevelSelection(const std::string& action);
    void OnLevelSelectSummer(std::int32_t no);
    void OnLevelSelectWinter(std::int32_t no);
    /// Stores the level picked for the mode numbered `val` (as the selector numbers them) and loads.
    void OnPlay(std::int32_t val);
    // By value: a routine outlives the call that started it, so a reference would dangle.
    Routine LoadingFun(std::string SceneName);

    void onStarted() override;

  private:
    void openPanel(const Ref<SceneObject>& panel, const PrefsKeys::Int& unlockKey, const char* what);
    bool isOpenLevel(const Ref<SceneObject>& panel, std::int32_t no, const char* what) const;
    void storeLevel(const PrefsKeys::Int& key, std::int32_t level);
    void startLoading();
    void clickSound() const;

    std::int32_t lastnoSummer = 0;
    std::int32_t lastnoWinter = 0;
};

}  // namespace haulroad
