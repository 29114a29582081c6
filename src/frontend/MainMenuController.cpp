// The main menu; see MainMenuController.h.
#include "frontend/MainMenuController.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "ads/AdManager1.h"
#include "ads/LoadMainMenuAds.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "frontend/LevelButtons.h"
#include "frontend/LevelSelection.h"
#include "frontend/Vehicle.h"
#include "frontend/VehicleSelectionController.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/engine/UiText.h"
#include "platform/services/Services.h"

namespace haulroad {
namespace {

constexpr float kMenuMusicVolume = 0.75f;
constexpr std::int32_t kSoundOn = 0;
constexpr std::int32_t kSoundOff = 1;
constexpr std::int32_t kLevelsPerMode = 15;

// Every level of a mode has its button on the mode's panel, so "all levels" takes in a level added
// to the content; without the panel the shipped count stands.
std::int32_t levelsOfMode(const LevelSelection* levels, bool winter) {
    const SceneObject* panel =
        levels ? (winter ? levels->WinterLevelsPannel : levels->SummerLevelsPannel).get() : nullptr;
    if (!panel || panel->childCount() == 0) return kLevelsPerMode;
    return static_cast<std::int32_t>(
        std::min<std::size_t>(panel->childCount(), std::numeric_limits<std::int32_t>::max()));
}

struct ShopItem {
    std::int32_t val;
    std::int32_t cost;
};

// The coin shop's prices; what each item grants is in UnlockShopsThings.
constexpr std::array<ShopItem, 6> kShop{
    {{1, 5000}, {2, 10000}, {3, 10000}, {4, 20000}, {5, 18000}, {6, 30000}}};

std::optional<ShopItem> shopItem(std::int32_t val) {
    for (const ShopItem& item : kShop) {
        if (item.val == val) return item;
    }
    return std::nullopt;
}

}  // namespace

void MainMenuController::describe(TypeBuilder<MainMenuController>& t) {
    using M = MainMenuController;
    t.field("MenuPanel", &M::MenuPanel);
    t.field("PPanel", &M::PPanel);
    t.field("LevelSelectionPanel", &M::LevelSelectionPanel);
    t.field("QuitPanel", &M::QuitPanel);
    t.field("StorePanel", &M::StorePanel);
    t.field("ShopPanel", &M::ShopPanel);
    t.field("NotEnoughCoins", &M::NotEnoughCoins);
    t.field("congratsPanel", &M::congratsPanel);
    t.field("WatchVideoPannel", &M::WatchVideoPannel);
    t.field("VideoNotAvailablePannel", &M::VideoNotAvailablePannel);
    t.field("RewardCongratsPannel", &M::RewardCongratsPannel);
    t.field("VS", &M::VS);
    t.field("LS", &M::LS);
    t.field("confermationForTrucks", &M::confermationForTrucks);
    t.field("confermationForLevels", &M::confermationForLevels);
    t.field("SoundOnButton", &M::SoundOnButton);
    t.field("SoundOFFButton", &M::SoundOFFButton);
    t.field("DailyRewardButton", &M::DailyRewardButton);
    t.field("DailyRewardBg", &M::DailyRewardBg);
    t.field("CoinsText", &M::CoinsText);
    t.field("Garageobj", &M::Garageobj);
    t.operation("SetGamePlaySound", &M::SetGamePlaySound);
    t.operation("GenericFunctionMainMenu", &M::GenericFunctionMainMenu);
    t.operation("UnlockShopsThings", &M::UnlockShopsThings);
    t.operation("UnlockLevels", &M::UnlockLevels);
}

void MainMenuController::onStarted() {
    hideBanner();
    wiring::setActive(*this, Garageobj, true, "Garageobj");
    engine().setTimeScale(1);
    wiring::setActive(*this, MenuPanel, true, "MenuPanel");
    wiring::setActive(*this, LevelSelectionPanel, false, "LevelSelectionPanel");
    wiring::setActive(*this, QuitPanel, false, "QuitPanel");
    wiring::setActive(*this, StorePanel, false, "StorePanel");
    // A pause in the level before disabled every audio source, the persistent music source too;
    // nothing else turns it back on, and a disabled source plays neither music nor clicks.
    enableMusicSource();
    SetGamePlaySound();
    applyDailyRewardState();
    showCoins();
    engine().setScreenSleepTimeout(Engine::kNeverSleep);
}

void MainMenuController::hideBanner() {
    if (AdManager1* ads = AdManager1::instance.get()) {
        ads->hideBannerAd();
    } else {
        wiring::reportMissing(*this, "the ad manager AdManager1", "hiding the banner");
    }
}

void MainMenuController::enableMusicSource() {
    SoundManager* sounds = SoundManager::Instance.get();
    if (!sounds) {
        wiring::reportMissing(*this, "the SoundManager", "enabling the music source");
        return;
    }
    if (AudioSource* music = sounds->audio_source.get()) music->setEnabled(true);
}

void MainMenuController::SetGamePlaySound() {
    SoundManager* sounds = SoundManager::Instance.get();
    AudioSource* music = sounds ? sounds->audio_source.get() : nullptr;
    if (music) {
        music->volume = kMenuMusicVolume;
    } else {
        wiring::reportMissing(*this, "the SoundManager's music source", "setting the music volume");
    }
    PrefsStore* store = wiring::prefs(*this, "SetGamePlaySound");
    if (!store) return;
    const std::int32_t sound = PrefsKeys::sound.read(*store);
    if (sound == kSoundOn) {
        if (sounds) sounds->StartGamePlaySound();
        if (music) music->setEnabled(true);
        wiring::setActive(*this, SoundOnButton, true, "SoundOnButton");
        wiring::setActive(*this, SoundOFFButton, false, "SoundOFFButton");
    } else if (sound == kSoundOff) {
        wiring::setActive(*this, SoundOnButton, false, "SoundOnButton");
        wiring::setActive(*this, SoundOFFButton, true, "SoundOFFButton");
    }
}

UiButton* MainMenuController::dailyRewardButton() const {
    return DailyRewardButton.get();
}

UiImage* MainMenuController::dailyRewardBg() const {
    return DailyRewardBg.get();
}

void MainMenuController::applyDailyRewardState() {
    PrefsStore* store = wiring::prefs(*this, "the daily reward state");
    if (!store) return;
    if (PrefsKeys::DailyReward.read(*store) == "false") setRewardButton(false);
    if (PrefsKeys::DailyReward.read(*store) == "true") setRewardButton(true);
}

void MainMenuController::setRewardButton(bool available) {
    if (UiButton* button = DailyRewardButton.get()) {
        button->interactable = available;
    } else {
        wiring::reportMissing(*this, "DailyRewardButton");
    }
    if (UiImage* bg = DailyRewardBg.get()) {
        bg->setEnabled(available);
    } else {
        wiring::reportMissing(*this, "DailyRewardBg");
    }
}

void MainMenuController::GenericFunctionMainMenu(const std::string& action) {
    wiring::buttonClick(*this);
    SoundManager* sounds = SoundManager::Instance.get();
    if (action == "VehicleSelection") {
        wiring::setActive(*this, StorePanel, true, "StorePanel");
        wiring::setActive(*this, MenuPanel, false, "MenuPanel");
    } else if (action == "LevelSelection") {
        wiring::setActive(*this, LevelSelectionPanel, true, "LevelSelectionPanel");
        wiring::setActive(*this, MenuPanel, false, "MenuPanel");
    } else if (action == "MoreGame") {
        if (Services* s = services("MoreGame")) s->device.openLink(s->settings.MoreGamesLink);
    } else if (action == "Rateus") {
        if (Services* s = services("Rateus")) s->device.openLink(s->settings.MainMenuRateLink);
    } else if (action == "Exit") {
        wiring::setActive(*this, QuitPanel, true, "QuitPanel");
    } else if (action == "ExitYes") {
        if (Services* s = services("ExitYes")) s->device.quit();
    } else if (action == "ExitNo") {
        wiring::setActive(*this, QuitPanel, false, "QuitPanel");
    } else if (action == "SoundOn") {
        if (sounds) {
            sounds->StartGamePlaySound();
            if (AudioSource* music = sounds->audio_source.get()) music->setEnabled(true);
        } else {
            wiring::reportMissing(*this, "the SoundManager", "starting the music");
        }
        wiring::setActive(*this, SoundOFFButton, false, "SoundOFFButton");
        wiring::setActive(*this, SoundOnButton, true, "SoundOnButton");
        if (PrefsStore* store = wiring::prefs(*this, "SoundOn")) PrefsKeys::sound.write(*store, kSoundOn);
    } else if (action == "SoundOff") {
        if (sounds) {
            sounds->StopGamePlaySound();
        } else {
            wiring::reportMissing(*this, "the SoundManager", "stopping the music");
        }
        wiring::setActive(*this, SoundOFFButton, true, "SoundOFFButton");
        wiring::setActive(*this, SoundOnButton, false, "SoundOnButton");
        if (PrefsStore* store = wiring::prefs(*this, "SoundOff")) PrefsKeys::sound.write(*store, kSoundOff);
    } else if (action == "PP") {
        wiring::setActive(*this, PPanel, false, "PPanel");
        if (PrefsStore* store = wiring::prefs(*this, "PP")) PrefsKeys::PP.write(*store, 1);
    } else if (action == "Shop") {
        wiring::setActive(*this, ShopPanel, true, "ShopPanel");
    } else if (action == "ConformTruck") {
        wiring::setActive(*this, NotEnoughCoins, false, "NotEnoughCoins");
        wiring::setActive(*this, confermationForTrucks, true, "confermationForTrucks");
    } else if (action == "ConformLevels") {
        wiring::setActive(*this, NotEnoughCoins, false, "NotEnoughCoins");
        wiring::setActive(*this, confermationForLevels, true, "confermationForLevels");
    } else if (action == "WatchVideo") {
        WatchVideo();
    } else if (action == "DailyReward") {
        DailyReward();
    } else {
        wiring::setActive(*this, LevelSelectionPanel, false, "LevelSelectionPanel");
        wiring::setActive(*this, QuitPanel, false, "QuitPanel");
        wiring::setActive(*this, StorePanel, false, "StorePanel");
        wiring::setActive(*this, ShopPanel, false, "ShopPanel");
    }
}

void MainMenuController::WatchVideo() {
    Services* s = services("WatchVideo");
    if (!s) return;
    // Tested in this order; the first that fails decides.
    const bool available = s->device.reachability() != Reachability::NotReachable &&
                           LoadMainMenuAds::tooglemainmenu && s->thirdAds.isReady();
    if (!available) {
        wiring::setActive(*this, VideoNotAvailablePannel, true, "VideoNotAvailablePannel");
        return;
    }
    // Paid before the ad is shown, whether or not it is watched to the end.
    wiring::gameEvent(*this, "reward taken: video reward");
    grantCoins(kRewardCoins);
    s->thirdAds.show();
}

Services* MainMenuController::services(const char* step) const {
    if (engine().hasServices()) return &engine().services();
    wiring::reportMissing(*this, "the services", step);
    return nullptr;
}

void MainMenuController::DailyReward() {
    PrefsStore* store = wiring::prefs(*this, "DailyReward");
    if (!store) return;
    // The button is used up at once, but its binding could still send a second press in the same
    // frame: the stored state decides, so the day's reward is paid once.
    if (PrefsKeys::DailyReward.read(*store) == "false") {
        log("MainMenuController: the daily reward of today is already taken.");
        return;
    }
    {
        // Taken and paid in one commit: a kill in between must not use the day's reward up unpaid.
        PrefsStore::Batch reward(*store);
        PrefsKeys::DailyReward.write(*store, "false");
        wiring::gameEvent(*this, "reward taken: daily reward");
        grantCoins(kRewardCoins);
    }
    setRewardButton(false);
    wiring::setActive(*this, RewardCongratsPannel, true, "RewardCongratsPannel");
}

void MainMenuController::grantCoins(std::int32_t coins) {
    if (PrefsStore* store = wiring::prefs(*this, "the coin grant")) {
        PrefsKeys::Game_Coins.write(*store, saturatingAdd(PrefsKeys::Game_Coins.read(*store), coins));
        wiring::gameEvent(*this, "coins paid: " + std::to_string(coins));
    }
    showCoins();
}

void MainMenuController::showCoins() {
    GameManager& gm = GameManager::Instance(engine());
    gm.LoadPoints_Coins();
    const std::string coins = std::to_string(gm.Coins());
    if (VehicleSelectionController* garage = VS.get()) {
        if (UiText* text = garage->TotalCoinsText.get()) text->setText(coins);
    } else {
        wiring::reportMissing(*this, "VS", "the garage's coin text");
    }
    if (UiText* text = CoinsText.get()) {
        text->setText(coins);
    } else {
        wiring::reportMissing(*this, "CoinsText");
    }
}

void MainMenuController::UnlockShopsThings(std::int32_t Val) {
    wiring::buttonClick(*this);
    PrefsStore* store = wiring::prefs(*this, "UnlockShopsThings");
    const std::optional<ShopItem> item = shopItem(Val);
    if (store && item) {
        const std::int32_t coins = PrefsKeys::Game_Coins.read(*store);
        if (coins < item->cost) {
            wiring::setActive(*this, NotEnoughCoins, true, "NotEnoughCoins");
        } else {
            // The coins and the item are one commit: a kill half-way must not take the one alone.
            PrefsStore::Batch purchase(*store);
            PrefsKeys::Game_Coins.write(*store, saturatingSub(coins, item->cost));
            wiring::gameEvent(*this, "shop item bought: " + std::to_string(item->val));
            wiring::gameEvent(*this, "coins spent: " + std::to_string(item->cost));
            wiring::setActive(*this, congratsPanel, true, "congratsPanel");
            switch (item->val) {
                case 1:
                    ownTrucks(0, 1);
                    refreshGarage();
                    break;
                case 2:
                    ownTrucks(2, 3);
                    refreshGarage();
                    break;
                case 3:
                    raiseUnlockCount(*store, false, 10);
                    UnlockLevels(0);
                    raiseUnlockCount(*store, true, 10);
                    UnlockLevels(1);
                    break;
                case 4:
                    raiseUnlockCount(*store, true, levelsOfMode(LS.get(), true));
                    UnlockLevels(1);
                    break;
                case 5:
                    ownTrucks(0, 3);  // shows at the garage's next redraw
                    break;
                case 6:
                    // Every level of both modes, opened from the next start of the menu, and
                    // every truck of the garage.
                    raiseUnlockCount(*store, false, levelsOfMode(LS.get(), false));
                    raiseUnlockCount(*store, true, levelsOfMode(LS.get(), true));
                    if (VS)
                        ownTrucks(0, saturatingSub(static_cast<std::int32_t>(VS->Vehicles_List.size()), 1));
                    refreshGarage();
                    break;
                default:
                    break;
            }
        }
    }
    showCoins();
}

void MainMenuController::raiseUnlockCount(PrefsStore& store, bool winter, std::int32_t count) {
    // A count the player has already reached is never taken away by a purchase.
    const PrefsKeys::Int& key = winter ? PrefsKeys::UnlockLevelsWinter : PrefsKeys::UnlockLevelsSummer;
    key.write(store, std::max(key.read(store), count));
}

void MainMenuController::ownTrucks(std::int32_t first, std::int32_t last) {
    VehicleSelectionController* garage = VS.get();
    if (!garage) {
        wiring::reportMissing(*this, "VS", "owning trucks");
        return;
    }
    for (std::int32_t k = first; k <= last; ++k) {
        Vehicle* v = static_cast<std::size_t>(k) < garage->Vehicles_List.size()
                         ? garage->Vehicles_List[static_cast<std::size_t>(k)].get()
                         : nullptr;
        if (!v) {
            wiring::reportMissing(*this, "truck " + std::to_string(k) + " of the garage", "owning it");
            continue;
        }
        v->setVehiclePrice(0);
    }
}

void MainMenuController::refreshGarage() {
    if (VehicleSelectionController* garage = VS.get()) {
        garage->UpdateUI();
    } else {
        wiring::reportMissing(*this, "VS", "the garage's redraw");
    }
}

void MainMenuController::UnlockLevels(std::int32_t act) {
    if (act != 0 && act != 1) return;
    LevelSelection* levels = LS.get();
    if (!levels) {
        wiring::reportMissing(*this, "LS", "UnlockLevels");
        return;
    }
    PrefsStore* store = wiring::prefs(*this, "UnlockLevels");
    if (!store) return;
    const bool winter = act == 1;
    const PrefsKeys::Int& key = winter ? PrefsKeys::UnlockLevelsWinter : PrefsKeys::UnlockLevelsSummer;
    SceneObject* panel = winter ? levels->WinterLevelsPannel.get() : levels->SummerLevelsPannel.get();
    levelbuttons::open(*this, panel, key.read(*store), key.name,
                       winter ? "WinterLevelsPannel" : "SummerLevelsPannel");
}

}  // namespace haulroad
