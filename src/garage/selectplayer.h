#pragma once
// The garage's car roster: one car of the roster at a time on the turntable, stepped through with
// next and previous (index 0 is never shown), bought through the car's record and selected as the
// stored car index "CarN" + profile name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/media.h"
#include "platform/object_ref.h"

namespace sg {

class Image;
class Label;
class Tuning;
class Wallet;
class ItemProperty;

class selectplayer : public Component {
    SG_COMPONENT(selectplayer)
public:
    /// Stored car indices above this moved up by one when the roster gained a car there.
    static constexpr int kMigratedAbove = 22;
    /// Seconds from a spawn to picking the spawned car up by name, and to the restored stance.
    static constexpr float kFindDelay = 0.2f;
    static constexpr float kLoadinDelay = 0.9f;
    /// Seconds from a roster step to the two extra stance restores and to the arrows' release.
    static constexpr float kStepLoadinFirst = 0.1f;
    static constexpr float kStepLoadinSecond = 0.3f;
    static constexpr float kUnlockDelay = 0.4f;
    /// Seconds from a purchase to the second ownership check.
    static constexpr float kRecheckDelay = 0.6f;

    /// The roster: model resource names in roster order; index 0 is a slot browsing never shows.
    std::vector<std::string> CarsName;
    /// Index of the car on show.
    int carnumber = 0;
    /// The model resource last loaded.
    std::string LoadedCar;
    /// The car on show: the active car in the garage.
    Ref<GameObject> SpawnedCar;
    /// Parent of the spawned car.
    GameObject* SpawnPoint = nullptr;
    /// Buy button, select button, selected marker: at most one is visible.
    GameObject* Btn_Buy = nullptr;
    GameObject* Btn_Select = nullptr;
    GameObject* Selected = nullptr;
    /// Covers over the previous and next arrows while a car change runs.
    GameObject* LockLeft = nullptr;
    GameObject* LockRight = nullptr;
    Image* CarLogo = nullptr;
    Label* _carBrand = nullptr;
    Label* CarName = nullptr;
    Label* CarPricetxt = nullptr;
    /// Currency icon: GemPic or Dolar.
    Image* PriceType = nullptr;
    TexturePtr GemPic;
    TexturePtr Dolar;
    /// Refreshed after each car change.
    Tuning* TuningS = nullptr;
    /// Refreshed after a purchase.
    Wallet* _wallet = nullptr;
    AudioSource* Player = nullptr;
    AudioClipPtr ClickSound;
    /// A sound reference no operation uses.
    AudioClipPtr ShopSound;

    /// Steps to the next car; after the last comes index 1.
    void nextcar();
    /// Steps to the previous car; before index 1 comes the last.
    void prevcar();
    /// The car on show's record buys it; buying does not select.
    void Buy();
    /// Stores the car on show as the selected car and shows the selected marker.
    void ItemSelected();
    /// Stores the car on show as the selected car and shows the buy button.
    void Buy_Btn();
    /// Reloads the index from the store (0 becomes 1) and spawns that car again.
    void CheckCar();
    /// Reloads the index from the store as it is.
    void Load();
    /// Replaces the car on show by the car at `carnumber`.
    void LoadCar();
    /// Picks the spawned car up by its object name.
    void FC();
    /// The kit restores the player vehicle's stance and install flags; the power bars follow.
    void Loadin();
    /// Buy button only.
    void Lock();
    /// Select button only.
    void UnLocked();
    /// The price as decimal text, with the gem icon when `gem`, else the money icon.
    void ShowPrice(int price, bool gem);
    /// Logo, model name and brand of the car on show.
    void SetCarName(const TexturePtr& logo, const std::string& name, const std::string& brand);
    /// Second ownership check after a purchase.
    void ChPro();
    /// Shows or hides the arrow covers.
    void LockOn();
    void LockOff();
    /// Hides the buy and select buttons and the selected marker.
    void KillAll();
    void KillBtns();
    void PlayClickSound();

    /// The record of the car on show, or null.
    ItemProperty* SpawnedRecord() const;
    /// Whether the car on show is the selected car and the player owns it: the only car the
    /// workshops sell for, since it is the one the world drives.
    bool ShowsOwnedSelectedCar() const;

    /// The stored car index.
    void Awake() override;
    /// The one-time index migration, then the stored car (or car 1) on the turntable.
    void Start() override;
    void Describe(Describer& d) override;

private:
    void Step(int by);
};

/// Whether a workshop in `shop`'s scene may sell for the car on show: only when it is the player's
/// selected, owned car (always in a scene without a roster: a driving scene drives the selected
/// car). A refusal logs one line under `logTag`.
bool MaySellForCarOnShow(const Component& shop, std::string_view logTag);

} // namespace sg
