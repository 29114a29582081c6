// The garage screen of the main menu: browses the truck list, shows the truck on show through the
// shared truck material, counts its price up, sells locked trucks for coins and goes on to the
// level selection with an owned one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace haulroad {

class AudioClip;
class AudioSource;
class GameManager;
class Material;
class Texture;
class UiText;
class Vehicle;
template <class T>
class TypeBuilder;

class VehicleSelectionController : public Behaviour {
  public:
    static constexpr const char* kTypeName = "VehicleSelectionController";
    static void describe(TypeBuilder<VehicleSelectionController>& t);

    /// LastIndex as copied at the last start-up; nothing reads it.
    static inline std::int32_t PrefLastIndex = 0;

    // Wired or set by the scene author.
    /// The truck's name label; the logic does not write it.
    Ref<UiText> VehicleName;
    /// The garage's coin count, refreshed every frame.
    Ref<UiText> TotalCoinsText;
    /// The price of a locked truck, counted up in steps of 100.
    Ref<UiText> VehiclePriceText;
    /// The buy button, shown for a locked truck.
    Ref<SceneObject> BuyButton;
    /// The play button, shown for an owned truck.
    Ref<SceneObject> PlayButton;
    /// The notice that the balance is too low.
    Ref<SceneObject> NotEnough;
    /// The price label (an object, not the text), shown for a locked truck.
    Ref<SceneObject> PriceText;
    /// The coin icon; the logic does not read it.
    Ref<SceneObject> MoneyIcon;
    /// The purchase confirmation dialog.
    Ref<SceneObject> BuyDlg;
    /// The click of the garage's own ButtonSound routine.
    std::shared_ptr<AudioClip> ButtonSoundMusic;
    /// A loading image; the logic does not read it.
    Ref<SceneObject> LoadingImg;
    /// The trucks in browsing order; position k is shown with trucktextures entry k.
    std::vector<Ref<Vehicle>> Vehicles_List;
    /// The truck models' group; the logic does not read it.
    Ref<SceneObject> VehicleModels;
    /// The trucks' value labels; the logic does not read them.
    Ref<SceneObject> VehicleValues;
    /// The logic does not read it.
    std::int32_t startIndex = 0;
    /// The number of trucks.
    std::int32_t LastIndex = 0;
    /// The lock image, shown for a locked truck.
    Ref<SceneObject> VehiclesLockImage;
    /// Raised and lowered around the per-frame coin refresh; nothing reads it.
    bool Check = false;
    /// The shared truck material; its main texture shows the truck picked.
    std::shared_ptr<Material> truckmaterial;
    /// One texture per truck, in the order of Vehicles_List.
    std::vector<std::shared_ptr<Texture>> trucktextures;
    Ref<SceneObject> MainMenuPannel;
    Ref<SceneObject> VehicleSelectionPannel;
    /// The level selection panel, where OnPlay goes on.
    Ref<SceneObject> LevelSelectionPannel;

    /// Shows the next truck, wrapping from the last to the first.
    void Next();
    /// Shows the previous truck, wrapping from the first to the last.
    void Previous();
    /// Puts trucktextures entry `val` on the truck material; the truck on show stays as it is.
    void ChangeTruckTexture(std::int32_t val);
    /// Opens the purchase confirmation BuyDlg.
    void OnBuy();
    /// Buys the truck on show when the balance covers its price.
    void OnBuyYes();
    /// Stores the truck on show as "VehicleNumber" and goes on to the level selection.
    void OnPlay();
    /// Back to the main menu panel, with the paint of the truck the player drives put back on the
    /// shared material.
    void OnBack();
    /// Redraws the screen for the truck on show; the coin shop calls it too.
    void UpdateUI();
    /// Mirrors every truck's price under "Vehicle<k>".
    void CheckUnlocked();

    // Routines. UpdateUIWithDelay and UpdatePrice run from the screen's own steps; nothing in the
    // game starts the other four, which are kept for the scene to use.
    /// Redraws the screen (UpdateUI) 2 s after the start-up.
    Routine UpdateUIWithDelay();
    /// One frame of the price count-up in VehiclePriceText: +100 until `price`.
    Routine UpdatePrice(std::int32_t price);
    /// Sets _SoundSourceGP's volume to the stored volume.
    Routine LoadSound();
    /// Plays ButtonSoundMusic once on _ClickSource.
    Routine ButtonSound();
    /// Loads "GamePlay" at once after 2.5 s.
    Routine Loadingfill();
    /// Loads "MainMenu" at once after 2.5 s.
    Routine LoadingfillBack();

    void onStarted() override;
    void onUpdate() override;

    /// The index of the truck on show, and its record (nullptr when the list has none there).
    std::int32_t truckOnShow() const { return VehicleID; }
    const Vehicle* vehicleOnShow() const;

  private:
    /// Truck `index` of the list, or nullptr after a log line naming the step.
    Vehicle* truck(std::int32_t index, const char* step) const;
    void showTruckTexture(std::int32_t index);
    GameManager& manager() const;
    Routine loadAfter(std::string sceneName, float seconds);

    /// The source of the garage's own click.
    Ref<AudioSource> _ClickSource;
    /// The source whose volume LoadSound sets.
    Ref<AudioSource> _SoundSourceGP;
    /// The highest truck index, LastIndex - 1.
    std::int32_t VehicleCount = 0;
    /// The index of the truck on show.
    std::int32_t VehicleID = 0;
    /// The logic does not read it.
    Ref<Vehicle> _VehicleSupport;
    /// The value the price count-up shows now; 0 at rest.
    std::int32_t TempPrice = 0;
    /// The step of the price count-up that runs now; each step starts the next one.
    RoutineId countUp_ = 0;
};

}  // namespace haulroad
