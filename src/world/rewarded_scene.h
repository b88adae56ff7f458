#pragma once
// The road-side services of a driving world: pneumatic suspension, repair, emergency fuel, the
// suspension and engine tuning and the car wash, each sold for money or gems or granted after a
// rewarded advert; adverts can also grant money or gems outright.

#include <string>

#include "platform/component.h"
#include "platform/kits/ad_network.h"
#include "platform/object_ref.h"

namespace sg {

class GasStation;
class SuspensionWorkshop;
class Wallet;

class RewardedScene : public Component {
    SG_COMPONENT(RewardedScene)
public:
    /// Reward codes of ADBtn.
    static constexpr int kStationFuel = 0;
    static constexpr int kPneumatic = 1;
    static constexpr int kMoney = 2;
    static constexpr int kGems = 3;
    static constexpr int kRepair = 4;
    static constexpr int kEmergencyFuel = 5;
    static constexpr int kTestDrive = 6;
    static constexpr int kCarWash = 7;
    static constexpr int kGemsToo = 8;
    static constexpr int kChooseReward = 9;
    /// No reward pending.
    static constexpr int kNone = 10;

    /// Prices of the services.
    static constexpr int kPenuPrice = 200;
    static constexpr int kRepairPrice = 200;
    static constexpr int kGasRunGems = 1;
    static constexpr int kTuningGems = 5;
    static constexpr int kCarwashGems = 2;
    /// What the adverts grant.
    static constexpr int kAdvertMoney = 400;
    static constexpr int kAdvertGems = 2;
    static constexpr float kAdvertLitres = 10;
    static constexpr float kGasRunLitres = 20;
    /// Seconds the wash takes.
    static constexpr float kWashSeconds = 5;

    /// The service panels.
    GameObject* AskGas = nullptr;
    GameObject* AskPenu = nullptr;
    GameObject* AskRepair = nullptr;
    GameObject* AskSuspension = nullptr;
    GameObject* AskEngine = nullptr;
    GameObject* AskCarWash = nullptr;
    /// The pneumatic-suspension panel.
    GameObject* PenuPanel = nullptr;
    /// The reward choice panel.
    GameObject* _chooseReward = nullptr;
    GameObject* NotEnoughCash = nullptr;
    GameObject* LoadingPanel = nullptr;
    /// The station that an advert for fuel serves.
    GasStation* gasStation = nullptr;
    /// Parent of the test-drive countdown.
    GameObject* PanelM = nullptr;
    /// Car wash: the driving controls, the wash animation, the water, the wash position, the entry.
    GameObject* Controlls = nullptr;
    GameObject* Carwash = nullptr;
    GameObject* Water = nullptr;
    GameObject* CarPos = nullptr;
    GameObject* EnterCarWash = nullptr;
    /// The pending advert reward code.
    int RewardNum = kNone;
    /// The scene's wallet.
    Ref<Wallet> PriceTXT;
    /// The placement of this world's rewarded adverts.
    std::string placement;

    /// Prepares a rewarded advert of the placement.
    void PrepareAd();
    /// Shows a rewarded advert for the reward `code`.
    void ADBtn(int code);
    /// Grants the pending reward.
    void Reward();
    /// Services for money or gems.
    void BuyPenu();
    void BuyRepair();
    void BuyGasRun();
    void BuyTuning();
    void BuyCarwash();
    /// Closes the tuning panels and restores the stored suspension and engine settings.
    void CloseTuning();
    /// Runs the car wash.
    void Clean();
    /// Steps of ADBtn and Clean.
    void ShowAd();
    void HideLoading();
    void EndWash();

    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    bool Charge(int money, int gems);
    void Paid();
    void AddFuel(float litres);

    AdListener m_listener;
    Ref<SuspensionWorkshop> m_workshop;
    bool m_listening = false;
};

} // namespace sg
