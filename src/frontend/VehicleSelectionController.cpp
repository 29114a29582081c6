// The garage screen; see VehicleSelectionController.h.
#include "frontend/VehicleSelectionController.h"

#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/GameNames.h"
#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/Wiring.h"
#include "frontend/TruckPaint.h"
#include "frontend/Vehicle.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Material.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/UiText.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {
namespace {

// Runs the garage screen around one list position, VehicleID, which decides the texture, the price
// and the buttons on show. Browsing changes that position, paints the shared material and calls
// UpdateUI, which first sets the look of an owned truck and then adds the parts of a locked one.
// The price counts up in a chain of one-frame routines that share TempPrice and countUp_. A
// purchase sets the truck's saved price to 0, and CheckUnlocked copies the prices to the mirror
// keys. onStarted has to run before browsing, because it derives the wrap-around limit
// VehicleCount from LastIndex.
constexpr std::int32_t kPriceStep = 100;
constexpr float kUiDelaySeconds = 2.0f;
constexpr float kLoadingSeconds = 2.5f;

void setText(const Behaviour& who, const Ref<UiText>& text, std::int32_t value, const char* what) {
    if (UiText* t = text.get()) {
        t->setText(std::to_string(value));
    } else {
        wiring::reportMissing(who, what);
    }
}

}  // namespace

void VehicleSelectionController::describe(TypeBuilder<VehicleSelectionController>& t) {
    using V = VehicleSelectionController;
    t.staticField("PrefLastIndex", &V::PrefLastIndex, 0);
    t.field("VehicleName", &V::VehicleName);
    t.field("TotalCoinsText", &V::TotalCoinsText);
    t.field("VehiclePriceText", &V::VehiclePriceText);
    t.field("BuyButton", &V::BuyButton);
    t.field("PlayButton", &V::PlayButton);
    t.field("NotEnough", &V::NotEnough);
    t.field("PriceText", &V::PriceText);
    t.field("MoneyIcon", &V::MoneyIcon);
    t.field("BuyDlg", &V::BuyDlg);
    t.field("ButtonSoundMusic", &V::ButtonSoundMusic);
    t.field("_ClickSource", &V::_ClickSource);
    t.field("LoadingImg", &V::LoadingImg);
    t.field("_SoundSourceGP", &V::_SoundSourceGP);
    t.field("Vehicles_List", &V::Vehicles_List);
    t.field("VehicleModels", &V::VehicleModels);
    t.field("VehicleValues", &V::VehicleValues);
    t.field("startIndex", &V::startIndex);
    t.field("LastIndex", &V::LastIndex);
    t.field("VehicleCount", &V::VehicleCount);
    t.field("VehicleID", &V::VehicleID);
    t.field("VehiclesLockImage", &V::VehiclesLockImage);
    t.field("_VehicleSupport", &V::_VehicleSupport);
    t.field("TempPrice", &V::TempPrice);
    t.field("Check", &V::Check);
    t.field("truckmaterial", &V::truckmaterial);
    t.field("trucktextures", &V::trucktextures);
    t.field("MainMenuPannel", &V::MainMenuPannel);
    t.field("VehicleSelectionPannel", &V::VehicleSelectionPannel);
    t.field("LevelSelectionPannel", &V::LevelSelectionPannel);
    t.operation("Next", &V::Next);
    t.operation("Previous", &V::Previous);
    t.operation("ChangeTruckTexture", &V::ChangeTruckTexture);
    t.operation("OnBuy", &V::OnBuy);
    t.operation("OnBuyYes", &V::OnBuyYes);
    t.operation("OnPlay", &V::OnPlay);
    t.operation("OnBack", &V::OnBack);
    t.operation("UpdateUI", &V::UpdateUI);
    t.operation("CheckUnlocked", &V::CheckUnlocked);
    t.operation("UpdateUIWithDelay", &V::UpdateUIWithDelay);
    t.operation("UpdatePrice", &V::UpdatePrice);
    t.operation("LoadSound", &V::LoadSound);
    t.operation("ButtonSound", &V::ButtonSound);
    t.operation("Loadingfill", &V::Loadingfill);
    t.operation("LoadingfillBack", &V::LoadingfillBack);
}

void VehicleSelectionController::onStarted() {
    engine().setTimeScale(1);
    manager().LoadPoints_Coins();
    // This is the highest index, not a count: a LastIndex of 5 gives 4, and Next then wraps from 4
    // to 0.
    VehicleCount = saturatingSub(LastIndex, 1);
    // A misfit is only logged and the start-up goes on, since truck() and showTruckTexture() check
    // each index against their own list.
    if (LastIndex < 1 || static_cast<std::size_t>(LastIndex) > Vehicles_List.size() ||
        static_cast<std::size_t>(LastIndex) > trucktextures.size()) {
        log("VehicleSelectionController on '" + object().name() + "': LastIndex " +
            std::to_string(LastIndex) + " does not fit its " + std::to_string(Vehicles_List.size()) +
            " trucks and " + std::to_string(trucktextures.size()) +
            " textures; trucks beyond them are skipped.");
    }
    UpdateUI();
    // The second redraw resets the count-up as the first did, so a locked truck's price counts up
    // from 0 again after the delay.
    startRoutine(UpdateUIWithDelay());
    PrefLastIndex = LastIndex;
    CheckUnlocked();
}

void VehicleSelectionController::onUpdate() {
    Check = true;
    setText(*this, TotalCoinsText, manager().Coins(), "TotalCoinsText");
    Check = false;
}

// Any redraw also closes an open BuyDlg. The early returns below leave the owned look in place;
// only a price above 0 reaches the steps that swap the play button for the buy button, the lock
// and the price.
void VehicleSelectionController::UpdateUI() {
    setText(*this, TotalCoinsText, manager().Coins(), "TotalCoinsText");
    // setActive takes an object while the label is a text component; the test keeps an unwired
    // label from being dereferenced.
    SceneObject* priceObject = VehiclePriceText ? &VehiclePriceText->object() : nullptr;
    wiring::setActive(*this, VehiclesLockImage, false, "VehiclesLockImage");
    wiring::setActive(*this, priceObject, false, "VehiclePriceText");
    wiring::setActive(*this, BuyButton, false, "BuyButton");
    wiring::setActive(*this, BuyDlg, false, "BuyDlg");
    wiring::setActive(*this, PriceText, false, "PriceText");
    wiring::setActive(*this, PlayButton, true, "PlayButton");
    // A count-up still running belongs to the truck shown before: left alone, it would go on
    // adding to the shared running value and end on that truck's price instead of this one's.
    stopRoutine(countUp_);
    countUp_ = 0;
    // This must be 0 before UpdatePrice starts, which compares it with the price before its first
    // wait: a leftover 3000 against a price of 2000 would end the count without writing a figure.
    TempPrice = 0;
    Vehicle* v = truck(VehicleID, "UpdateUI");
    if (!v) return;
    const std::int32_t price = v->VehiclePrice();
    if (price <= 0) return;  // owned
    wiring::setActive(*this, priceObject, true, "VehiclePriceText");
    countUp_ = startRoutine(UpdatePrice(price));
    wiring::setActive(*this, BuyButton, true, "BuyButton");
    wiring::setActive(*this, VehiclesLockImage, true, "VehiclesLockImage");
    wiring::setActive(*this, PlayButton, false, "PlayButton");
    wiring::setActive(*this, PriceText, true, "PriceText");
}

Routine VehicleSelectionController::UpdateUIWithDelay() {
    co_await WaitSeconds{kUiDelaySeconds};
    UpdateUI();
}

// Each run adds one step and starts the next run. For a price of 300 the label shows 100, 200 and
// 300; the fourth run finds 300 < 300 false, sets TempPrice back to 0 and starts nothing, so the
// label keeps 300.
Routine VehicleSelectionController::UpdatePrice(std::int32_t price) {
    const bool below = TempPrice < price;
    co_await WaitEndOfFrame{};
    if (below) {
        TempPrice = saturatingAdd(TempPrice, kPriceStep);
        setText(*this, VehiclePriceText, TempPrice, "VehiclePriceText");
        // The id has to move on with each step. If it still named the finished one, UpdateUI could
        // not stop the count-up when another truck is shown.
        countUp_ = startRoutine(UpdatePrice(price));
    } else {
        TempPrice = 0;
    }
}

void VehicleSelectionController::Next() {
    VehicleID = VehicleID < VehicleCount ? VehicleID + 1 : 0;
    showTruckTexture(VehicleID);
    wiring::buttonClick(*this);
    UpdateUI();
}

void VehicleSelectionController::Previous() {
    // With 3 trucks VehicleCount is 2, so repeated calls from 0 go to 2, 1 and 0 again.
    VehicleID = VehicleID != 0 ? saturatingSub(VehicleID, 1) : VehicleCount;
    showTruckTexture(VehicleID);
    wiring::buttonClick(*this);
    UpdateUI();
}

void VehicleSelectionController::ChangeTruckTexture(std::int32_t val) {
    showTruckTexture(val);
    wiring::buttonClick(*this);
}

// When the material or the entry is missing, the material keeps its texture, but Next and Previous
// still go on to UpdateUI, so price and buttons follow the new position.
void VehicleSelectionController::showTruckTexture(std::int32_t index) {
    if (!truckmaterial) {
        wiring::reportMissing(*this, "truckmaterial", "the truck texture");
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= trucktextures.size()) {
        wiring::reportMissing(*this, "trucktextures entry " + std::to_string(index), "the truck texture");
        return;
    }
    truckmaterial->setMainTexture(trucktextures[static_cast<std::size_t>(index)]);
}

// Nothing is sold here: OnBuyYes makes the purchase.
void VehicleSelectionController::OnBuy() {
    wiring::buttonClick(*this);
    wiring::setActive(*this, BuyDlg, true, "BuyDlg");
}

void VehicleSelectionController::OnBuyYes() {
    // The coins, the truck and the garage's mirror of the prices are one commit: a kill half-way
    // must not take the coins and leave the truck out.
    std::optional<PrefsStore::Batch> purchase;
    // The batch is held by a variable of the whole method, so it also spans the CheckUnlocked call
    // near the end. Without a store the optional stays empty and the steps below run without a
    // batch.
    if (PrefsStore* store = wiring::prefs(*this, "OnBuyYes")) purchase.emplace(*store);
    GameManager& gm = manager();
    const std::int32_t coins = gm.Coins();
    if (Vehicle* v = truck(VehicleID, "OnBuyYes")) {
        const std::int32_t price = v->VehiclePrice();
        if (price <= 0) {
            // Owned already: there is nothing to buy, and a sale of nothing must not be told.
            UpdateUI();
        } else if (coins >= price) {
            // A balance equal to the price is enough, as it is in the coin shop.
            gm.setCoins(saturatingSub(coins, price));
            // SavePrice writes the field, so the 0 that marks the truck as owned must be assigned
            // first. With 1500 coins and a price of 1000, the balance has just been set to 500.
            v->_VehiclePrice = 0;
            v->SavePrice();
            wiring::gameEvent(*this, "truck bought: " + std::to_string(VehicleID));
            // The local price was read before the record was set to 0, so the event tells the sum
            // paid.
            wiring::gameEvent(*this, "coins spent: " + std::to_string(price));
            // The redraw loads the price just saved, finds 0 and so closes the dialog and swaps
            // the buy button for the play button.
            UpdateUI();
        } else {
            // No redraw follows on this path, so the dialog has to be closed by hand.
            wiring::setActive(*this, NotEnough, true, "NotEnough");
            wiring::setActive(*this, BuyDlg, false, "BuyDlg");
        }
    }
    // This has to come after SavePrice: VehiclePrice() loads the saved value, and an earlier call
    // would mirror the old price of a truck just bought.
    CheckUnlocked();
    wiring::buttonClick(*this);
}

void VehicleSelectionController::OnPlay() {
    // The number stored is the list position, not the record's ID, because paintedTruck uses it as
    // an index. UpdateUI hides the play button for a locked truck, and paintedTruck looks at the
    // price again when it reads the number.
    if (PrefsStore* store = wiring::prefs(*this, "OnPlay")) PrefsKeys::VehicleNumber.write(*store, VehicleID);
    wiring::buttonClick(*this);
    wiring::setActive(*this, MainMenuPannel, false, "MainMenuPannel");
    wiring::setActive(*this, VehicleSelectionPannel, false, "VehicleSelectionPannel");
    wiring::setActive(*this, LevelSelectionPannel, true, "LevelSelectionPannel");
}

void VehicleSelectionController::OnBack() {
    wiring::buttonClick(*this);
    // Browsing painted the shared material with each truck looked at; leaving without playing puts
    // back the paint of the truck the player drives.
    if (PrefsStore* store = wiring::prefs(*this, "OnBack"))
        putPaint(*this, truckmaterial.get(), trucktextures, paintedTruck(*this, *store, Vehicles_List));
    wiring::setActive(*this, MainMenuPannel, true, "MainMenuPannel");
    wiring::setActive(*this, VehicleSelectionPannel, false, "VehicleSelectionPannel");
}

void VehicleSelectionController::CheckUnlocked() {
    PrefsStore* store = wiring::prefs(*this, "CheckUnlocked");
    if (!store) return;
    // Every truck's mirror key in one commit: a kill leaves the list as it was or wholly updated.
    PrefsStore::Batch mirror(*store);
    // The first position without a truck ends the loop after one report: with LastIndex 5 and 3
    // trucks, positions 0 to 2 are mirrored and 3 is the last one looked up.
    for (std::int32_t k = 0; k < LastIndex; ++k) {
        Vehicle* v = truck(k, "CheckUnlocked");
        if (!v) return;
        // The mirror key is numbered by list position, while the truck's own price key is numbered
        // by its ID, so the two numbers may differ for the same truck.
        store->setInt(PrefsKeys::Vehicle(k), v->VehiclePrice());
    }
}

Routine VehicleSelectionController::LoadSound() {
    if (AudioSource* s = _SoundSourceGP.get()) {
        s->volume = manager().Volume();
    } else {
        wiring::reportMissing(*this, "_SoundSourceGP", "LoadSound");
    }
    // There is nothing to wait for; this statement is what makes the function a coroutine, as its
    // Routine return type needs.
    co_return;
}

Routine VehicleSelectionController::ButtonSound() {
    if (AudioSource* s = _ClickSource.get()) {
        s->playOneShot(ButtonSoundMusic);
    } else {
        wiring::reportMissing(*this, "_ClickSource", "ButtonSound");
    }
    co_return;
}

// Not a coroutine itself: it hands back the routine that loadAfter creates, and the wait happens
// there.
Routine VehicleSelectionController::Loadingfill() {
    return loadAfter(scenenames::GamePlay, kLoadingSeconds);
}

Routine VehicleSelectionController::LoadingfillBack() {
    return loadAfter(scenenames::MainMenu, kLoadingSeconds);
}

// The name is taken by value so that the coroutine keeps its own copy; a reference could dangle by
// the time the wait is over.
Routine VehicleSelectionController::loadAfter(std::string sceneName, float seconds) {
    co_await WaitSeconds{seconds};
    engine().loadScene(sceneName);
}

// An index outside the list and an entry whose reference is empty both end as nullptr with a
// report, so callers need a single test.
Vehicle* VehicleSelectionController::truck(std::int32_t index, const char* step) const {
    Vehicle* v = index >= 0 && static_cast<std::size_t>(index) < Vehicles_List.size()
                     ? Vehicles_List[static_cast<std::size_t>(index)].get()
                     : nullptr;
    if (!v) wiring::reportMissing(*this, "truck " + std::to_string(index) + " of Vehicles_List", step);
    return v;
}

// Unlike truck(), this answers nullptr without logging, so it can be asked repeatedly without
// filling the log.
const Vehicle* VehicleSelectionController::vehicleOnShow() const {
    if (VehicleID < 0 || static_cast<std::size_t>(VehicleID) >= Vehicles_List.size()) return nullptr;
    return Vehicles_List[static_cast<std::size_t>(VehicleID)].get();
}

GameManager& VehicleSelectionController::manager() const {
    return GameManager::Instance(engine());
}

}  // namespace haulroad
