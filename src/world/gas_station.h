#pragma once
// A gas station: driving in offers the refuel button; its panel sells litres at 4 money each, or
// fills the same litres for free after a rewarded advert, through the station's pump zone.

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class FuelStation;
class Label;
class Slider;
class Wallet;

class GasStation : public Component {
    SG_COMPONENT(GasStation)
public:
    /// Money per litre.
    static constexpr int kPricePerLitre = 4;

    /// Refuel button shown while the car is in the station.
    GameObject* StartGas = nullptr;
    /// Refuel panel: litres slider, price, pay and advert buttons.
    GameObject* AskPnl = nullptr;
    /// The pump zone; switched on when the fuel is paid.
    FuelStation* fuelStation = nullptr;
    /// Price and litres chosen.
    Label* PriceTxt = nullptr;
    Label* LiterTxt = nullptr;
    /// Price of the litres chosen.
    int Price = 0;
    /// Shown while an advert is being prepared.
    GameObject* LoadingPanel = nullptr;
    /// Litres to buy, 0..tank capacity.
    Slider* GasSlider = nullptr;
    /// Litres chosen.
    float Liter = 0;
    /// Shown when the player cannot pay.
    GameObject* NotEnoughCash = nullptr;
    /// The scene's wallet, looked up when the station starts.
    Ref<Wallet> PriceTXT;

    /// Opens the refuel panel; toggles the engine.
    void StartGasBtn();
    /// The slider moved: litres, the pump's target and the price.
    void SetLtr();
    /// Pays for the litres chosen and starts the pump.
    void BuyGas();
    /// The litres chosen for an advert.
    void AdGas();
    /// The advert was watched: closes the refuel panel and starts the pump.
    void AdGasSu();
    /// Steps of AdGas: the advert request and the end of the loading panel.
    void AskAdvert();
    void HideLoading();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    /// Leaving switches the pump off and pays back the bought litres it did not pump.
    void OnTriggerExit(Collider& other) override;
    /// Leaving the world while the pump runs pays them back too.
    void OnSceneUnload() override;
    void Describe(Describer& d) override;

private:
    void Pump(bool on);
    void RefundUnpumped();
    /// The pump runs on litres that were paid for (not an advert's).
    bool m_paid = false;
};

} // namespace sg
