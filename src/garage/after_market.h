#pragma once
// The after-market shop of the garage: six engine parts sold in levels for the car on show. Each
// part has a row of level buttons (position k is level k); the current level's button is green and
// disabled, every other one red and enabled. A level costs level × the part's price, in money, and
// adds the level, in km/h, to the car's top speed.

#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Button;
class Label;
class Tuning;
class Wallet;
class ItemProperty;
class selectplayer;

class AfterMarket : public Component {
    SG_COMPONENT(AfterMarket)
public:
    /// Seconds from the panel's opening to the redrawn buttons.
    static constexpr float kLoadDelay = 1.0f;
    static constexpr Color kRed{1, 0, 0, 1};
    static constexpr Color kGreen{0, 1, 0, 1};

    /// Price of one level of each part, in money.
    int HeadersPrice = 0;
    int BlockPrice = 0;
    int KitMakeshPrice = 0;
    int PortCPrice = 0;
    int ExhaustPrice = 0;
    int PoliPrice = 0;
    /// Each part's level buttons; the button at position k stands for level k.
    std::vector<Button*> _headersBtn;
    std::vector<Button*> _blockBtn;
    std::vector<Button*> _kitMakeshBtn;
    std::vector<Button*> _portcylinder;
    std::vector<Button*> _exhaust;
    std::vector<Button*> _poli;
    /// Charged here.
    Wallet* PriceTXT = nullptr;
    /// Refreshed after each purchase.
    Wallet* coin = nullptr;
    /// Its power display is refreshed.
    Tuning* _tuning = nullptr;
    AudioSource* Player = nullptr;
    /// Bought, refused.
    AudioClipPtr Wrench;
    AudioClipPtr FaildSound;
    /// References no operation uses.
    selectplayer* CarP = nullptr;
    AudioClipPtr BuySound;
    GameObject* SucsessPanel = nullptr;
    Label* SuccessDialog = nullptr;
    Label* HeaderDialog = nullptr;

    /// LoadParts() after 1 s.
    void ILoad();
    /// Redraws every row from the player vehicle's record, then the workshop's power bars.
    void LoadParts();
    /// Buys a level of one part; each level button passes its own level.
    void BuyHeaders(int level);
    void BuyBlock(int level);
    void BuyKitMakesh(int level);
    void BuyPortc(int level);
    void BuyExhaust(int level);
    void BuyPoli(int level);
    /// Opens the shortage panel of the settings menu.
    void ShowShortage();

    void Describe(Describer& d) override;

private:
    void BuyPart(std::string_view partName, int unitPrice, int level);
    ItemProperty* Record() const;
    void Play(const AudioClipPtr& clip);
};

} // namespace sg
