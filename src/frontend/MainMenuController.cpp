// The main menu's start-up, music switch and command dispatcher; see MainMenuController.h.
#include "frontend/MainMenuController.h"

#include "ads/AdManager1.h"
#include "core/PrefsKeys.h"
#include "core/SoundManager.h"
#include "core/Wiring.h"
#include "frontend/LevelSelection.h"
#include "frontend/VehicleSelectionController.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/engine/UiText.h"
#include "platform/services/Services.h"

namespace haulroad {
namespace {

// Applied by SetGamePlaySound whatever the stored switch says; musicOn relies on it having been
// set at the menu's start and does not set it again.
constexpr float kMenuMusicVolume = 0.75f;
// These numbers are what the preference "sound" holds, so changing them would reinterpret choices
// already saved. Note the direction: 0 is on, 1 is off.
constexpr std::int32_t kSoundOn = 0;
constexpr std::int32_t kSoundOff = 1;

}  // namespace

// Pairs each name with its member. The handlers behind single commands, such as musicOn or
// WatchVideo, are not registered: buttons reach them through GenericFunctionMainMenu with the
// command's text.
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
    t.field("ShopItemButtons", &M::ShopItemButtons);
    t.operation("SetGamePlaySound", &M::SetGamePlaySound);
    t.operation("GenericFunctionMainMenu", &M::GenericFunctionMainMenu);
    t.operation("UnlockShopsThings", &M::UnlockShopsThings);
    t.operation("UnlockLevels", &M::UnlockLevels);
}

// Brings the menu to a known state whatever the scene or the level before left behind. Missing
// wiring is reported and the remaining steps still run.
void MainMenuController::onStarted() {
    hideBanner();
    wiring::setActive(*this, Garageobj, true, "Garageobj");
    // The time scale belongs to the engine rather than to this scene, so a value set during a
    // level would otherwise carry over into the menu.
    engine().setTimeScale(1);
    wiring::setActive(*this, MenuPanel, true, "MenuPanel");
    wiring::setActive(*this, LevelSelectionPanel, false, "LevelSelectionPanel");
    wiring::setActive(*this, QuitPanel, false, "QuitPanel");
    wiring::setActive(*this, StorePanel, false, "StorePanel");
    // A pause in the level before disabled every audio source, the persistent music source too;
    // nothing else turns it back on, and a disabled source plays neither music nor clicks.
    enableMusicSource();
    // Runs after the source is enabled: with the switch stored as off it only sets the buttons, so
    // the source stays enabled and clicks can still sound.
    SetGamePlaySound();
    applyDailyRewardState();
    showShopItems();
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

// Kept apart from SetGamePlaySound, which enables the source only when the switch is stored as on.
// A manager without a source passes silently here, because SetGamePlaySound reports it right
// afterwards.
void MainMenuController::enableMusicSource() {
    SoundManager* sounds = SoundManager::Instance.get();
    if (!sounds) {
        wiring::reportMissing(*this, "the SoundManager", "enabling the music source");
        return;
    }
    if (AudioSource* music = sounds->audio_source.get()) music->setEnabled(true);
}

// Sets the volume first, then lets the stored switch decide. Without a store it returns early and
// both switch buttons keep their current state; a stored value other than 0 or 1 likewise changes
// neither button.
void MainMenuController::SetGamePlaySound() {
    SoundManager* sounds = SoundManager::Instance.get();
    // Null covers both a missing manager and a manager without a source, so one test below handles
    // either case.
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

// Matching is case-sensitive, and text that matches no command takes the last branch, which closes
// panels: "shop" would close the coin shop, while "Shop" opens it.
void MainMenuController::GenericFunctionMainMenu(const std::string& action) {
    // Comes before the dispatch so that every command clicks, the unmatched ones included.
    wiring::buttonClick(*this);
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
        musicOn();
    } else if (action == "SoundOff") {
        musicOff();
    } else if (action == "PP") {
        wiring::setActive(*this, PPanel, false, "PPanel");
        // The panel is already closed by now, so a missing store loses only the saved 1, not the
        // player's way out of the notice.
        if (PrefsStore* store = wiring::prefs(*this, "PP")) PrefsKeys::PP.write(*store, 1);
    } else if (action == "Shop") {
        // Trucks can change owner outside the shop, so the marks are recomputed on each opening,
        // before the panel becomes visible.
        showShopItems();
        wiring::setActive(*this, ShopPanel, true, "ShopPanel");
    } else if (action == "ConformTruck") {
        // Clears a notice left by an earlier refused purchase. No coins move here: this opens the
        // confirmation, and the purchase itself runs through UnlockShopsThings.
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
        // The fallback for every other text, serving as a general "close": it hides whichever of
        // these four panels is open, and hiding one already hidden does no harm.
        wiring::setActive(*this, LevelSelectionPanel, false, "LevelSelectionPanel");
        wiring::setActive(*this, QuitPanel, false, "QuitPanel");
        wiring::setActive(*this, StorePanel, false, "StorePanel");
        wiring::setActive(*this, ShopPanel, false, "ShopPanel");
    }
}

// The buttons and the stored switch change even when the manager is missing, so the choice takes
// effect at the next menu start through SetGamePlaySound.
void MainMenuController::musicOn() {
    if (SoundManager* sounds = SoundManager::Instance.get()) {
        sounds->StartGamePlaySound();
        if (AudioSource* music = sounds->audio_source.get()) music->setEnabled(true);
    } else {
        wiring::reportMissing(*this, "the SoundManager", "starting the music");
    }
    wiring::setActive(*this, SoundOFFButton, false, "SoundOFFButton");
    wiring::setActive(*this, SoundOnButton, true, "SoundOnButton");
    if (PrefsStore* store = wiring::prefs(*this, "SoundOn")) PrefsKeys::sound.write(*store, kSoundOn);
}

void MainMenuController::musicOff() {
    if (SoundManager* sounds = SoundManager::Instance.get()) {
        // Stops the music but leaves the source enabled, since button clicks need it too.
        sounds->StopGamePlaySound();
    } else {
        wiring::reportMissing(*this, "the SoundManager", "stopping the music");
    }
    wiring::setActive(*this, SoundOFFButton, true, "SoundOFFButton");
    wiring::setActive(*this, SoundOnButton, false, "SoundOnButton");
    if (PrefsStore* store = wiring::prefs(*this, "SoundOff")) PrefsKeys::sound.write(*store, kSoundOff);
}

// Returns the engine's own services, which the caller must not delete, or null after reporting
// `step` as the action that could not run. Callers test the pointer and drop the command on null.
Services* MainMenuController::services(const char* step) const {
    if (engine().hasServices()) return &engine().services();
    wiring::reportMissing(*this, "the services", step);
    return nullptr;
}

}  // namespace haulroad
