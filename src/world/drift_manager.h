#pragma once
// The drift scorer: the car's drift feed starts and stops drifts and writes the slide flag and the
// speed; every frame the scorer grows the live score and a counter, banks the counter when the
// drift ends and pays the banked money into the wallet at least every 3 s.

#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace sg {

class Image;
class Label;
class Slider;
class Wallet;

/// How a drift starts to count.
enum class DriftMode { Normal = 0, Power = 1, Delay = 2, DelayPower = 3 };

/// Whole part of `value` grouped in threes ("1,234,567"); 0 prints as an empty text.
std::string GroupedNumber(double value);
/// A number as the game shows it by default: integral values without decimals.
std::string PlainNumber(double value);

class DriftManager : public Component {
    SG_COMPONENT(DriftManager)
public:
    /// Scoring mode, fixed when the scene is designed.
    DriftMode driftMode = DriftMode::Normal;
    /// Money banked but not yet paid into the wallet.
    float MoneyDrift = 0;
    /// Money banked since the scene started.
    float Drift = 0;
    /// Shows `Drift`.
    Label* TotalMoney = nullptr;
    /// Live score of the current drift.
    float driftScore = 0;
    /// Lifetime drift total of the profile.
    float totalDriftScore = 0;
    /// Shows the live score.
    Label* driftScoreText = nullptr;
    /// Shows the lifetime total, grouped.
    Label* totalDriftScoreText = nullptr;
    /// Visible while a drift is being counted.
    GameObject* driftScoreMenu = nullptr;
    /// A drift is in progress: set by StartDrfit, cleared by the delayed stop.
    bool isDrifting = false;
    /// The last drift has been banked.
    bool saved = false;
    /// Vehicle speed in km/h; written by the car's feed every frame.
    float speed = 0;
    /// Health gauge of the power modes.
    Slider* healthSlider = nullptr;
    /// Fill of the health gauge; its colour shows the level.
    Image* healthSliderImage = nullptr;
    /// Maximum of the health gauge.
    float maxHealth = 300;
    /// Warning icon of the health gauge.
    GameObject* damageIcon = nullptr;
    /// Delay bar of the delay modes.
    Image* delaySliderImage = nullptr;
    /// Delay modes: the bar has drained and the drift counts.
    bool canDrift = false;
    /// Drain rate factor of the delay bar.
    float driftDelaySpeed = 10;
    /// The vehicle is sliding this frame; written by the car's feed every frame.
    bool isDriftingTemp = false;
    /// Seconds the slide must stay below the threshold before the drift ends.
    float driftTime = 1;
    /// Interval at which the counter grows.
    float driftFactorDelay = 1;
    /// Shows "Drift  +" and the counter.
    Label* driftFactorText = nullptr;
    /// The drift counter: 0 in a scene's first drift, 1 at the start of every later one.
    float driftFactor = 0;
    /// When on, the live score grows only while the car is on a road.
    bool roadDetection = false;
    /// Tag of the road surface for the road check.
    std::string roadTag = "Road";
    /// Result of the road check.
    bool isOnRoad = false;
    /// The scene's wallet; receives the payouts.
    Wallet* PriceTXT = nullptr;

    /// Cancels every pending delayed stop, then marks the drift as in progress.
    void StartDrfit();
    /// Schedules one delayed stop, `driftTime` seconds from now.
    void StopDrift();
    /// Pays the banked money into the wallet.
    void TakeMoney();
    /// Has the wallet refresh its money and gem texts.
    void Checking();

    void Start() override;
    void Update() override;
    /// Pays what was banked since the last payout and stores the lifetime total.
    void OnSceneUnload() override;
    /// The same when the game goes to the background: the phone may end it there.
    void OnApplicationPause() override { OnSceneUnload(); }
    void Describe(Describer& d) override;

private:
    void SaveAndPay();
    Routine DelayedStop();
    Routine Counter();
    Routine SaveLoop();
    Routine RoadCheck();
    void CountStep();
    void BankStep(bool payFirst);
    void CloseStep();
    void GaugeColour();
    void MoveGauge();
    void DropGauge();
    void DelayHandler(bool power);
    void ShowTotals();
};

} // namespace sg
