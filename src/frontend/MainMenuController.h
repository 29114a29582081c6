// The main menu: sets the menu up when the scene starts and runs the menu buttons' commands
// (MainMenuController.cpp), grants the video and daily rewards (MainMenuControllerRewards.cpp),
// sells trucks and level unlocks in the coin shop and opens level buttons on the level selection
// screen (MainMenuControllerShop.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    /// The coin shop's item buttons, entry k - 1 for item k (optional). An item with nothing left
    /// to grant is shown as owned: its button is not interactable and its child 0, the "owned"
    /// mark, is shown; otherwise the button is interactable and the mark hidden.
    std::vector<Ref<UiButton>> ShopItemButtons;

    /// Applies the stored music switch "sound".
    void SetGamePlaySound();
    /// The menu buttons' commands; compared exactly, in a fixed order, the first match acts.
    void GenericFunctionMainMenu(const std::string& action);
    /// Buys coin-shop item `Val` (1 to 6) when the stored balance covers its price and the item
    /// still has something to grant; an item that would change nothing is not sold.
    void UnlockShopsThings(std::int32_t Val);
    /// Opens the level buttons up to the stored count: 0 the summer panel, 1 the winter panel.
    void UnlockLevels(std::int32_t act);

    void onStarted() override;

  private:
    // The menu (MainMenuController.cpp).
    Services* services(const char* step) const;
    void hideBanner();
    void enableMusicSource();
    void musicOn();
    void musicOff();

    // The rewards (MainMenuControllerRewards.cpp).
    void applyDailyRewardState();
    void WatchVideo();
    void DailyReward();
    void grantCoins(std::int32_t coins);
    /// Re-reads the balance into the score manager and shows it in the menu and the garage.
    void showCoins();
    void setRewardButton(bool available);

    // The coin shop (MainMenuControllerShop.cpp).
    /// True when buying item `val` would change something: a truck it gives is not yet owned, or
    /// an unlock count it sets is not yet reached.
    bool grantsSomething(std::int32_t val, const PrefsStore& store) const;
    /// Gives item `val`; the coins are already taken, inside the purchase's batch.
    void grantItem(std::int32_t val, PrefsStore& store);
    /// Shows every item of ShopItemButtons as owned or for sale.
    void showShopItems();
    /// The position of the garage's last truck; -1 without a garage.
    std::int32_t lastTruck() const;
    /// True when trucks `first` to `last` of the garage are all there and all owned.
    bool trucksOwned(std::int32_t first, std::int32_t last) const;
    void ownTrucks(std::int32_t first, std::int32_t last);
    void refreshGarage();
    /// Raises the stored unlock count to at least `count`; a larger count is kept.
    void raiseUnlockCount(PrefsStore& store, bool winter, std::int32_t count);
};

}  // namespace haulroad
