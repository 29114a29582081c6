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
    /// The main menu's button panel.
    Ref<SceneObject> MenuPanel;
    /// A notice panel that the command "PP" closes.
    Ref<SceneObject> PPanel;
    Ref<SceneObject> LevelSelectionPanel;
    /// The quit confirmation panel.
    Ref<SceneObject> QuitPanel;
    /// The garage screen (trucks), not the coin shop.
    Ref<SceneObject> StorePanel;
    /// The coin shop.
    Ref<SceneObject> ShopPanel;
    /// The coin shop's notice that the balance is too low.
    Ref<SceneObject> NotEnoughCoins;
    /// The notice shown after a coin-shop purchase.
    Ref<SceneObject> congratsPanel;
    /// The video offer panel; the logic does not use it.
    Ref<SceneObject> WatchVideoPannel;
    /// The notice shown when no rewarded video can be played.
    Ref<SceneObject> VideoNotAvailablePannel;
    /// The notice shown after the daily reward.
    Ref<SceneObject> RewardCongratsPannel;
    /// The garage's controller.
    Ref<VehicleSelectionController> VS;
    /// The level selection's controller.
    Ref<LevelSelection> LS;
    /// The confirmation panel of the coin shop's truck items.
    Ref<SceneObject> confermationForTrucks;
    /// The confirmation panel of the coin shop's level items.
    Ref<SceneObject> confermationForLevels;
    /// The music switch shown while the music is on.
    Ref<SceneObject> SoundOnButton;
    /// The music switch shown while the music is off.
    Ref<SceneObject> SoundOFFButton;
    /// The button that takes the daily reward.
    Ref<UiButton> DailyRewardButton;
    /// The highlight behind the daily reward button.
    Ref<UiImage> DailyRewardBg;
    Ref<UiText> CoinsText;
    /// The garage scenery, shown when the menu starts.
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
