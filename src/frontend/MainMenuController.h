// The main menu: sets the menu up when the scene starts, runs the menu buttons' commands, grants
// the video and daily rewards, sells trucks and level unlocks in the coin shop and opens level
// buttons on the level selection screen.
#pragma once

#include <cstdint>
#include <string>

#include "core/DailyRewardDisplay.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class LevelSelection;
class PrefsStore;
struct Services;
class UiButton;
class UiImage;
class UiText;
class VehicleSelectionController;
template <class T>
class TypeBuilder;

class MainMenuController : public Behaviour, public DailyRewardDisplay {
  public:
    static constexpr const char* kTypeName = "MainMenuController";
    static void describe(TypeBuilder<MainMenuController>& t);

    UiButton* dailyRewardButton() const override;
    UiImage* dailyRewardBg() const override;

    /// Coins of the daily reward and of the rewarded video.
    static constexpr std::int32_t kRewardCoins = 200;

    // Wired by the scene author.
    Ref<SceneObject> MenuPanel;
    Ref<SceneObject> PPanel;
    Ref<SceneObject> LevelSelectionPanel;
    Ref<SceneObject> QuitPanel;
    Ref<SceneObject> StorePanel;
    Ref<SceneObject> ShopPanel;
    Ref<SceneObject> NotEnoughCoins;
    Ref<SceneObject> congratsPanel;
    Ref<SceneObject> WatchVideoPannel;
    Ref<SceneObject> VideoNotAvailablePannel;
    Ref<SceneObject> RewardCongratsPannel;
    Ref<VehicleSelectionController> VS;
    Ref<LevelSelection> LS;
    Ref<SceneObject> confermationForTrucks;
    Ref<SceneObject> confermationForLevels;
    Ref<SceneObject> SoundOnButton;
    Ref<SceneObject> SoundOFFButton;
    Ref<UiButton> DailyRewardButton;
    Ref<UiImage> DailyRewardBg;
    Ref<UiText> CoinsText;
    Ref<SceneObject> Garageobj;

    /// Applies the stored music switch "sound".
    void SetGamePlaySound();
    /// The menu buttons' commands; compared exactly, in a fixed order, the first match acts.
    void GenericFunctionMainMenu(const std::string& action);
    /// Buys coin-shop item `Val` (1 to 6) when the stored balance covers its price.
    void UnlockShopsThings(std::int32_t Val);
    /// Opens the level buttons up to the stored count: 0 the summer panel, 1 the winter panel.
    void UnlockLevels(std::int32_t act);

    void onStarted() override;

  private:
    Services* services(const char* step) const;
    void hideBanner();
    void enableMusicSource();
    void applyDailyRewardState();
    void WatchVideo();
    void DailyReward();
    void grantCoins(std::int32_t coins);
    /// Re-reads the balance into the score manager and shows it in the menu and the garage.
    void showCoins();
    void ownTrucks(std::int32_t first, std::int32_t last);
    void refreshGarage();
    /// Raises the stored unlock count to at least `count`; a larger count is kept.
    void raiseUnlockCount(PrefsStore& store, bool winter, std::int32_t count);
    void setRewardButton(bool available);
};

}  // namespace haulroad
