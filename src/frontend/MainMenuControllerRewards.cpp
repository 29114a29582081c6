// The main menu's rewards: the daily reward and its button, the rewarded video, the coin grant and
// the coin texts; see MainMenuController.h.
#include "frontend/MainMenuController.h"

#include "ads/LoadMainMenuAds.h"
#include "core/GameManager.h"
#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/Wiring.h"
#include "frontend/VehicleSelectionController.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/engine/UiText.h"
#include "platform/services/Services.h"

namespace haulroad {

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

}  // namespace haulroad
