#pragma once
// The tuning workshop of the garage: three stepwise tunings (engine torque, brakes, top speed) up
// to their caps at the car record's TuningPrice a step, and five one-time installs (turbo,
// nitrous, backfire, pneumatic kit, smoke kit), all paid in money, with a two-line result dialog.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Button;
class Label;
class Slider;
class Wallet;
class selectplayer;
class ItemProperty;
class VehicleController;

class Tuning : public Component {
    SG_COMPONENT(Tuning)
public:
    /// Highest level at which one more step is still sold.
    static constexpr int kEngineLastStep = 5;
    static constexpr int kBrakeLastStep = 6;
    static constexpr int kSpeedLastStep = 5;
    /// What one step adds: engine torque in N·m, brake torque in N·m, top speed in km/h.
    static constexpr float kEngineStep = 100;
    static constexpr float kBrakeStep = 330;
    static constexpr float kSpeedStep = 5;
    /// Seconds from an action to the second power refresh and settings save.
    static constexpr float kResaveDelay = 1.0f;

    /// Prices of the five installs, in money.
    int TurboPrice = 0;
    int NosPrice = 0;
    int FlamePrice = 0;
    int PenuPrice = 0;
    int SmokePrice = 0;
    /// The scene's wallet, charged here (found when the scene starts).
    Wallet* PriceTXT = nullptr;
    /// The wallet whose texts are refreshed after each action.
    Wallet* coin = nullptr;
    /// The roster: its car on show is the car being tuned.
    selectplayer* CarP = nullptr;
    /// The result dialog and its two lines.
    GameObject* Sucsess = nullptr;
    Label* HeaderDialog = nullptr;
    Label* SucsessDialog = nullptr;
    /// Step prices and the marks shown at each cap.
    Label* EnginePriceTxt = nullptr;
    Label* BrakePriceTxt = nullptr;
    Label* SpeedPriceTxt = nullptr;
    GameObject* EngineTuned = nullptr;
    GameObject* BrakeTuned = nullptr;
    GameObject* SpeedTuned = nullptr;
    /// Per install: installed mark, price tag and buy button.
    GameObject* TurboTex = nullptr;
    GameObject* TurboTexPrice = nullptr;
    GameObject* NosTex = nullptr;
    GameObject* NosTexPrice = nullptr;
    GameObject* ExhaustTex = nullptr;
    GameObject* ExhaustTexPrice = nullptr;
    GameObject* PenuTex = nullptr;
    GameObject* PenuTexPrice = nullptr;
    GameObject* SmokeTex = nullptr;
    GameObject* SmokeTexPrice = nullptr;
    Button* TurboBtn = nullptr;
    Button* NosBtn = nullptr;
    Button* ExhaustBtn = nullptr;
    Button* PenuBtn = nullptr;
    Button* SmokeBtn = nullptr;
    /// Power display: maximum engine rpm, top speed in km/h, brake torque in N·m.
    Slider* EnginePower = nullptr;
    Slider* MaxSpeed = nullptr;
    Slider* Braak = nullptr;
    AudioSource* Player = nullptr;
    /// Install bought, tuning step bought, refused.
    AudioClipPtr BuySound;
    AudioClipPtr Wrench;
    AudioClipPtr FaildSound;

    /// One step of engine torque (+100), brake torque (+330) or top speed (+5 km/h).
    void TuningEngine();
    void TuningBrake();
    void TuningSpeed();
    /// The five installs.
    void SetTurboCharger();
    void SetNOSByToggle();
    void SetExhaustFlameByToggle();
    void SetPenumatic();
    void SetSmoke();
    /// The power bars show the player vehicle's maximum rpm, top speed and brake torque.
    void ShowCarPower();
    /// The kit stores the player vehicle's whole stored vehicle settings.
    void SaveTunings();
    /// Per tuning kind: the cap mark when past its last step, else the price text.
    void CheckEnginTuning();
    /// The three step prices show the record's TuningPrice.
    void TuningPrice();
    /// Installed mark or price tag (and the buy button) of turbo, nitrous and backfire.
    void checkT();
    void checkN();
    void checkE();
    /// Installed mark or price tag of the pneumatic and smoke kits; their buttons stay enabled.
    void checkP();
    void checkS();
    /// Staggered refresh of every mark and price.
    void check();
    /// Opens the shortage panel of the settings menu.
    void ShowShortage();

    /// The scene's wallet becomes PriceTXT.
    void Start() override;
    void Describe(Describer& d) override;

    /// The message texts, English and Persian (the Persian ones go through the text shaper).
    static constexpr std::string_view kCapHeaderEn = "Upgrade  is  not  possible!";
    static constexpr std::string_view kCapHeaderFa = "ارتقا ممکن نیست";
    static constexpr std::string_view kInstallHeaderEn = "upgrade  was  successful";
    static constexpr std::string_view kInstallHeaderFa = "ارتقا موفقیت امیز بود";

private:
    enum class Kind { Engine, Brake, Speed };
    enum class Install { Turbo, Nos, Flame, Penu, Smoke };
    void Step(Kind kind);
    void Buy(Install install);
    void ShowDialog(std::string_view headerEn, std::string_view headerFa, std::string_view messageEn,
                    std::string_view messageFa);
    void Play(const AudioClipPtr& clip);
    void Mark(GameObject* mark, GameObject* price, Button* button, bool installed);
    ItemProperty* Record() const;
    VehicleController* Vehicle() const;
};

} // namespace sg
