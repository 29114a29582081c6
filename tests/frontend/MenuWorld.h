// Small menu scenes for the front-end tests: a garage controller with its widgets and a list of
// trucks, and the main menu controller wired to it and to a level selection with two panels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/LevelSelection.h"
#include "frontend/MainMenuController.h"
#include "frontend/Vehicle.h"
#include "frontend/VehicleSelectionController.h"
#include "missions/GameplayWorld.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/engine/UiText.h"

namespace haulroad::test {

class MenuWorld : public GameWorld {
  protected:
    /// The persistent sound manager; it starts with the first frame.
    SoundManager& sounds = addSoundManager();

    /// An empty store and an empty scene (the sound manager and the score manager stay, as they
    /// do between scenes); the frame of the swap has run and the journal is cleared.
    void startOver() {
        if (!engine.hasScene("Empty")) engine.registerScene("Empty", [](Engine&) {});
        engine.runFrame();  // the sound manager's start, which keeps it across loads
        prefs().deleteAll();
        engine.loadScene("Empty");
        engine.runFrame();
        engine.journal().clear();
    }

    SceneObject& object(const std::string& name, bool active = true, SceneObject* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    UiText* text(const std::string& name, SceneObject* parent = nullptr) {
        return object(name, true, parent).addComponent<UiText>();
    }

    /// A garage with one truck per price (IDs 10, 11, ...) and one texture per truck.
    VehicleSelectionController& buildGarage(const std::vector<std::int32_t>& prices) {
        SceneObject& panel = object("VehicleSelectionPannel");
        auto& g = *object("VehicleSelection").addComponent<VehicleSelectionController>();
        g.TotalCoinsText.reset(text("Coins", &panel));
        g.VehiclePriceText.reset(text("Price", &panel));
        g.BuyButton.reset(&object("BuyButton", false, &panel));
        g.PlayButton.reset(&object("PlayButton", true, &panel));
        g.NotEnough.reset(&object("NotEnough", false, &panel));
        g.PriceText.reset(&object("PriceLabel", false, &panel));
        g.BuyDlg.reset(&object("BuyDlg", false, &panel));
        g.VehiclesLockImage.reset(&object("LockImage", false, &panel));
        g.MainMenuPannel.reset(&object("MainMenuPannel", false));
        g.VehicleSelectionPannel.reset(&panel);
        g.LevelSelectionPannel.reset(&object("LevelSelectionPannel", false));
        g.truckmaterial = std::make_shared<Material>("truck");
        SceneObject& trucks = object("Trucks");
        for (std::size_t k = 0; k < prices.size(); ++k) {
            auto* v = object("Truck" + std::to_string(k), true, &trucks).addComponent<Vehicle>();
            v->ID = static_cast<std::int32_t>(10 + k);
            v->_VehiclePrice = prices[k];
            g.Vehicles_List.emplace_back(v);
            g.trucktextures.push_back(std::make_shared<Texture>("paint" + std::to_string(k)));
        }
        g.LastIndex = static_cast<std::int32_t>(prices.size());
        return g;
    }

    /// The main menu with every panel and widget wired, a level selection whose two panels hold
    /// `levelButtons` locked buttons each (its own start-up switched off, so only the menu opens
    /// them), and the garage when one is given.
    MainMenuController& buildMenu(VehicleSelectionController* garage = nullptr,
                                  std::size_t levelButtons = 15) {
        auto& m = *object("Menu").addComponent<MainMenuController>();
        m.MenuPanel.reset(&object("MenuPanel"));
        m.PPanel.reset(&object("PPanel", false));
        m.LevelSelectionPanel.reset(&object("LevelSelectionPanel", false));
        m.QuitPanel.reset(&object("QuitPanel", false));
        m.StorePanel.reset(&object("StorePanel", false));
        m.ShopPanel.reset(&object("ShopPanel", false));
        m.NotEnoughCoins.reset(&object("NotEnoughCoins", false));
        m.congratsPanel.reset(&object("congratsPanel", false));
        m.WatchVideoPannel.reset(&object("WatchVideoPannel", false));
        m.VideoNotAvailablePannel.reset(&object("VideoNotAvailablePannel", false));
        m.RewardCongratsPannel.reset(&object("RewardCongratsPannel", false));
        m.confermationForTrucks.reset(&object("confermationForTrucks", false));
        m.confermationForLevels.reset(&object("confermationForLevels", false));
        m.SoundOnButton.reset(&object("SoundOnButton", false));
        m.SoundOFFButton.reset(&object("SoundOFFButton", false));
        SceneObject& reward = object("DailyRewardButton");
        m.DailyRewardButton.reset(reward.addComponent<UiButton>());
        m.DailyRewardBg.reset(reward.addComponent<UiImage>());
        m.CoinsText.reset(text("Coins"));
        m.Garageobj.reset(&object("Garageobj", false));
        if (garage) m.VS.reset(garage);
        SceneObject& shop = object("ShopItems");
        for (int k = 1; k <= 6; ++k) {
            SceneObject& item = object("Item" + std::to_string(k) + "Button", true, &shop);
            object("Owned", false, &item);
            m.ShopItemButtons.emplace_back(item.addComponent<UiButton>());
        }

        auto& levels = *object("LevelSelection").addComponent<LevelSelection>();
        levels.setEnabled(false);
        for (auto* panel : {&levels.SummerLevelsPannel, &levels.WinterLevelsPannel}) {
            SceneObject& p = object(panel == &levels.SummerLevelsPannel ? "Summer" : "Winter", false);
            for (std::size_t k = 0; k < levelButtons; ++k)
                object("Lock", true, &object("Level" + std::to_string(k + 1), true, &p));
            panel->reset(&p);
        }
        m.LS.reset(&levels);
        return m;
    }

    /// The lock state of the level buttons of `panel` in order: 'o' open (the lock overlay,
    /// child 0, is off), '-' locked.
    static std::string locks(const SceneObject& panel) {
        std::string out;
        for (std::size_t k = 0; k < panel.childCount(); ++k)
            out += panel.child(k)->child(0)->activeSelf() ? '-' : 'o';
        return out;
    }
    /// `open` open buttons followed by `locked` locked ones, as locks() writes them.
    static std::string opened(std::size_t open, std::size_t locked) {
        return std::string(open, 'o') + std::string(locked, '-');
    }

    std::string paint(const VehicleSelectionController& g) const {
        auto t = g.truckmaterial ? g.truckmaterial->mainTexture() : nullptr;
        return t ? t->name() : "(none)";
    }
    std::int32_t fieldInt(const Component& c, const std::string& field) {
        return *c.type().field(field)->get(c).as<std::int32_t>();
    }
    int clicks() { return countOf("sound", "oneshot click"); }
};

}  // namespace haulroad::test
