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
    MenuWorld() { addSoundManager(); }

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
