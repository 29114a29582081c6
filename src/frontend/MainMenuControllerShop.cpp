// The main menu's coin shop: its items, their prices and grants, the items shown as owned, and the
// level buttons it opens; see MainMenuController.h.
#include "frontend/MainMenuController.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/PrefsKeys.h"
#include "core/SaturatingMath.h"
#include "core/Wiring.h"
#include "frontend/LevelButtons.h"
#include "frontend/LevelSelection.h"
#include "frontend/Vehicle.h"
#include "frontend/VehicleSelectionController.h"
#include "platform/engine/UiButton.h"
#include "platform/services/PrefsStore.h"

namespace haulroad {
namespace {
constexpr std::int32_t kLevelsPerMode = 15;
// Item 3 opens levels 1 to 10 of both modes.
constexpr std::int32_t kItem3Levels = 10;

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

void MainMenuController::UnlockShopsThings(std::int32_t Val) {
    wiring::buttonClick(*this);
    PrefsStore* store = wiring::prefs(*this, "UnlockShopsThings");
    const std::optional<ShopItem> item = shopItem(Val);
    if (store && item) {
        const std::int32_t coins = PrefsKeys::Game_Coins.read(*store);
        if (!grantsSomething(item->val, *store)) {
            // Everything it gives is already the player's: selling it would take coins for nothing.
            log("MainMenuController: shop item " + std::to_string(item->val) +
                " would give nothing that is not owned already; it is not sold.");
        } else if (coins < item->cost) {
            wiring::setActive(*this, NotEnoughCoins, true, "NotEnoughCoins");
        } else {
            // The coins and the item are one commit: a kill half-way must not take the one alone.
            PrefsStore::Batch purchase(*store);
            PrefsKeys::Game_Coins.write(*store, saturatingSub(coins, item->cost));
            wiring::gameEvent(*this, "shop item bought: " + std::to_string(item->val));
            wiring::gameEvent(*this, "coins spent: " + std::to_string(item->cost));
            wiring::setActive(*this, congratsPanel, true, "congratsPanel");
            grantItem(item->val, *store);
        }
    }
    showShopItems();
    showCoins();
}

void MainMenuController::grantItem(std::int32_t val, PrefsStore& store) {
    switch (val) {
        case 1:
            ownTrucks(0, 1);
            refreshGarage();
            break;
        case 2:
            ownTrucks(2, 3);
            refreshGarage();
            break;
        case 3:
            raiseUnlockCount(store, false, kItem3Levels);
            UnlockLevels(0);
            raiseUnlockCount(store, true, kItem3Levels);
            UnlockLevels(1);
            break;
        case 4:
            raiseUnlockCount(store, true, levelsOfMode(LS.get(), true));
            UnlockLevels(1);
            break;
        case 5:
            ownTrucks(0, 3);  // shows at the garage's next redraw
            break;
        case 6:
            // Every level of both modes, opened from the next start of the menu, and every truck
            // of the garage.
            raiseUnlockCount(store, false, levelsOfMode(LS.get(), false));
            raiseUnlockCount(store, true, levelsOfMode(LS.get(), true));
            if (VS) ownTrucks(0, lastTruck());
            refreshGarage();
            break;
        default:
            break;
    }
}

bool MainMenuController::grantsSomething(std::int32_t val, const PrefsStore& store) const {
    const std::int32_t summer = PrefsKeys::UnlockLevelsSummer.read(store);
    const std::int32_t winter = PrefsKeys::UnlockLevelsWinter.read(store);
    switch (val) {
        case 1:
            return !trucksOwned(0, 1);
        case 2:
            return !trucksOwned(2, 3);
        case 3:
            return summer < kItem3Levels || winter < kItem3Levels;
        case 4:
            return winter < levelsOfMode(LS.get(), true);
        case 5:
            return !trucksOwned(0, 3);
        case 6:
            return summer < levelsOfMode(LS.get(), false) || winter < levelsOfMode(LS.get(), true) ||
                   !trucksOwned(0, lastTruck());
        default:
            return false;
    }
}

void MainMenuController::showShopItems() {
    if (ShopItemButtons.empty()) return;  // a shop without them shows every item for sale
    PrefsStore* store = wiring::prefs(*this, "showing the shop's owned items");
    if (!store) return;
    for (std::size_t k = 0; k < ShopItemButtons.size(); ++k) {
        UiButton* button = ShopItemButtons[k].get();
        if (!button) {
            wiring::reportMissing(*this, "ShopItemButtons entry " + std::to_string(k), "showing it as owned");
            continue;
        }
        const bool owned = !grantsSomething(static_cast<std::int32_t>(k + 1), *store);
        button->interactable = !owned;
        if (SceneObject* mark = button->object().child(0)) mark->setActive(owned);
    }
}

std::int32_t MainMenuController::lastTruck() const {
    const VehicleSelectionController* garage = VS.get();
    return garage ? saturatingSub(static_cast<std::int32_t>(garage->Vehicles_List.size()), 1) : -1;
}

bool MainMenuController::trucksOwned(std::int32_t first, std::int32_t last) const {
    const VehicleSelectionController* garage = VS.get();
    if (!garage || last < first) return false;
    for (std::int32_t k = first; k <= last; ++k) {
        Vehicle* v = static_cast<std::size_t>(k) < garage->Vehicles_List.size()
                         ? garage->Vehicles_List[static_cast<std::size_t>(k)].get()
                         : nullptr;
        // A price of 0 or less is an owned truck, as the garage shows it.
        if (!v || v->VehiclePrice() > 0) return false;
    }
    return true;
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
