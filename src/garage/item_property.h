#pragma once
// The property record on the root of every car model: its identity, price and ownership (what the
// garage roster shows and sells) and its per-model upgrade state (tuning levels, after-market
// levels, smoke and pneumatic kits), kept in the save store under the car item name.

#include <string>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class selectplayer;
class TextPrice;
class Wallet;
class VehicleController;

class ItemProperty : public Component {
    SG_COMPONENT(ItemProperty)
public:
    /// Seconds from the car's start to the after-market top-speed additions.
    static constexpr float kAfterMarketDelay = 2.0f;
    /// Seconds from the after-market additions to the garage's power display refresh.
    static constexpr float kPowerDelay = 1.0f;
    /// Seconds from the car's start to the restored stance.
    static constexpr float kStanceDelay = 1.0f;

    // ---- identity, price, ownership ----
    /// Car item name: the ownership key and the suffix of the per-model entries.
    std::string ItemName;
    /// Price, in gems when PayWithGem is set, else in money.
    int OP = 0;
    bool PayWithGem = false;
    /// Shown model name and brand.
    std::string _carName;
    std::string _carBrand;
    /// Shown logo.
    TexturePtr CarLogo;

    // ---- equipment ----
    /// Smoke kit and pneumatic kit; a stored 1 switches them on, nothing switches them off.
    bool Smoke = false;
    bool Penumatic = false;
    /// The model has a siren, a roof siren, flashing lights, a plate hider.
    bool Siren = false;
    bool SirenRoof = false;
    bool Flasher = false;
    bool PlakHider = false;
    /// The roof siren object of the model.
    GameObject* SirenRoofObj = nullptr;
    /// Where a timed mission places its cargo on the car.
    GameObject* ContentPos = nullptr;
    /// A body reference no operation uses.
    GameObject* Mesh = nullptr;

    // ---- upgrade state ----
    /// Price of one tuning step (engine, brake or top speed alike), in money.
    int TuningPrice = 0;
    int EngineLevel = 0;
    int BrakeLevel = 0;
    int SpeedLevel = 0;
    int Headers = 0;
    int Block = 0;
    int KitMakesh = 0;
    int ExhaustSystem = 0;
    int PortC = 0;
    int Poli = 0;

    // ---- partners, found at creation ----
    /// The roster (tag "SelectPlayer"); null outside the garage.
    selectplayer* PriceTXT = nullptr;
    /// The wallet and price display object (tag "PriceShow").
    GameObject* PriceShow = nullptr;
    /// The scene's wallet.
    Wallet* PriceSC = nullptr;

    /// Ownership entry 0: the roster shows buy; 1: select; anything else leaves the buttons. Then
    /// ShowCoinTxt().
    void Check();
    /// The roster shows this model's price, currency, logo, name and brand.
    void ShowCoinTxt();
    /// Charges OP in the model's currency and stores ownership; refusals open the shortage panel.
    void BuyItem();

    /// The player vehicle's top speed gains the six stored after-market levels, in km/h, once:
    /// they replace what the parts gave before (PartsTopSpeed()), never add to it.
    void LoadAfterMarketParts();
    /// The tuning workshop refreshes its power display.
    void SPower();
    /// The kit restores the player vehicle's stored stance (camber and suspension).
    void Loadin();
    /// Stores "Engine", "Brake" and "Speed" + item name from the three level fields.
    void SaveTuning();
    /// Stores `level` for one of the six part names, moves the top speed to the levels now fitted,
    /// restores the stance.
    void BuyAfterMarketParts(std::string partName, int level);
    /// The six stored after-market levels added up: the km/h the parts give.
    float AfterMarketKmh() const;
    /// Reloads the six after-market levels from the store; writes nothing.
    void SaveAfterMarketParts();
    /// 2: the smoke kit is installed, 1: the pneumatic kit; anything else does nothing.
    void SMokePenu(int kind);

    /// Finds its partners; in the garage, Check().
    void Awake() override;
    /// Loads the upgrade state and schedules the after-market additions and the stance.
    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    VehicleController* Vehicle() const;
    TextPrice* PriceDisplay() const;
    bool InGarage() const;
};

} // namespace sg
