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
    Ref<UiText> VehicleName;
    Ref<UiText> TotalCoinsText;
    Ref<UiText> VehiclePriceText;
    Ref<SceneObject> BuyButton;
    Ref<SceneObject> PlayButton;
    Ref<SceneObject> NotEnough;
    Ref<SceneObject> PriceText;
    Ref<SceneObject> MoneyIcon;
    Ref<SceneObject> BuyDlg;
    std::shared_ptr<AudioClip> ButtonSoundMusic;
    Ref<SceneObject> LoadingImg;
    /// The trucks in browsing order; position k is shown with trucktextures entry k.
    std::vector<Ref<Vehicle>> Vehicles_List;
    Ref<SceneObject> VehicleModels;
    Ref<SceneObject> VehicleValues;
    std::int32_t startIndex = 0;
    /// The number of trucks.
    std::int32_t LastIndex = 0;
    Ref<SceneObject> VehiclesLockImage;
    /// Raised and lowered around the per-frame coin refresh; nothing reads it.
    bool Check = false;
    std::shared_ptr<Material> truckmaterial;
    std::vector<std::shared_ptr<Texture>> trucktextures;
    Ref<SceneObject> MainMenuPannel;
    Ref<SceneObject> VehicleSelectionPannel;
    Ref<SceneObject> LevelSelectionPannel;

    void Next();
    void Previous();
    /// Puts trucktextures entry `val` on the truck material; the truck on show stays as it is.
    void ChangeTruckTexture(std::int32_t val);
    void OnBuy();
    /// Buys the truck on show when the balance covers its price.
    void OnBuyYes();
    void OnPlay();
    void OnBack();
    /// Redraws the screen for the truck on show; the coin shop calls it too.
    void UpdateUI();
    /// Mirrors every truck's price under "Vehicle<k>".
    void CheckUnlocked();

    // Routines. UpdateUIWithDelay and UpdatePrice run from the screen's own steps; nothing in the
    // game starts the other four, which are kept for the scene to use.
    Routine UpdateUIWithDelay();
    Routine UpdatePrice(std::int32_t price);
    Routine LoadSound();
    Routine ButtonSound();
    Routine Loadingfill();
    Routine LoadingfillBack();

    void onStarted() override;
    void onUpdate() override;

  private:
    /// Truck `index` of the list, or nullptr after a log line naming the step.
    Vehicle* truck(std::int32_t index, const char* step) const;
    void showTruckTexture(std::int32_t index);
    GameManager& manager() const;
    Routine loadAfter(std::string sceneName, float seconds);

    Ref<AudioSource> _ClickSource;
    Ref<AudioSource> _SoundSourceGP;
    std::int32_t VehicleCount = 0;
    std::int32_t VehicleID = 0;
    Ref<Vehicle> _VehicleSupport;
    std::int32_t TempPrice = 0;
    /// The step of the price count-up that runs now; each step starts the next one.
    RoutineId countUp_ = 0;
};

}  // namespace haulroad
