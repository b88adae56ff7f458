/*
 * Turns time spent drifting into money: Counter raises driftFactor, BankStep adds it to MoneyDrift
 * when the drift ends, and TakeMoney moves that to the wallet. StartDrfit and StopDrift control
 * isDrifting, which Update reads each frame to either count or bank and close. The saved flag lets
 * each drift be banked once. BankStep has to run before CloseStep, which resets the factor. The
 * live score is only displayed and never enters a payout.
 */
#include "world/drift_manager.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/keys.h"
#include "core/wallet.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"
#include "platform/save_store.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace sg {

namespace {
constexpr const char* kDelayedStop = "DelayedStop";
constexpr const char* kCounter = "Counter";
constexpr float kSavePeriod = 3;
constexpr float kRoadCheckPeriod = 0.1f;
constexpr float kRoadRayLength = 3;

void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}
} // namespace

// A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets one with
// six left and one with three left. The sign is added last so that it does not count as a digit.
std::string GroupedNumber(double value)
{
    const auto whole = static_cast<long long>(std::floor(value));
    if (whole == 0) return {};
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return whole < 0 ? "-" + out : out;
}

std::string PlainNumber(double value)
{
    // Narrowed to float so that a float field holding 0.1 prints as "0.1", not with the extra
    // digits its double value shows.
    const float v = float(value);
    // Whole numbers as integers (never "1e+07"), others in their shortest fixed form.
    if (std::fabs(v) < 1e15f && v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

void DriftManager::StartDrfit()
{
    StopRoutine(kDelayedStop);
    isDrifting = true;
}

void DriftManager::StopDrift()
{
    // Called every physics step the car does not slide. Only the first pending stop can decide
    // (a slide cancels them all), so one is kept rather than a routine a step.
    if (!HasRoutine(kDelayedStop)) StartRoutine(DelayedStop(), kDelayedStop);
}

Routine DriftManager::DelayedStop()
{
    co_await WaitSeconds(driftTime);
    // Sliding again when the time is up: a later stop decides.
    if (!isDriftingTemp) isDrifting = false;
}

void DriftManager::Start()
{
    // roadDetection has to be set before Start: only here does the routine begin that keeps
    // isOnRoad current.
    if (roadDetection) StartRoutine(RoadCheck());
    // Loaded before the save loop begins, because SaveAndPay overwrites the stored total with this
    // field.
    totalDriftScore = float(Store().GetInt(keys::TotalScores(Store())));
    if (healthSlider) healthSlider->maxValue = maxHealth;
    StartRoutine(SaveLoop());
    const bool power = driftMode == DriftMode::Power || driftMode == DriftMode::DelayPower;
    const bool delay = driftMode == DriftMode::Delay || driftMode == DriftMode::DelayPower;
    if (healthSlider) {
        Show(&healthSlider->gameObject(), power);
        if (power) healthSlider->SetValueWithoutNotify(0);
    }
    Show(damageIcon, false);
    if (delaySliderImage) Show(&delaySliderImage->gameObject(), delay);
}

void DriftManager::Update()
{
    switch (driftMode) {
    case DriftMode::Normal:
        if (isDrifting) {
            CountStep();
        } else {
            BankStep(false);
            CloseStep();
        }
        break;
    case DriftMode::Power:
        GaugeColour();
        if (isDrifting) {
            CountStep();
            MoveGauge();
        } else {
            BankStep(true);
            CloseStep();
            DropGauge();
        }
        break;
    case DriftMode::Delay: DelayHandler(false); break;
    case DriftMode::DelayPower:
        GaugeColour();
        DelayHandler(true);
        break;
    }
}

// A drift counts only once the bar has drained. One that ends earlier has not reached CountStep,
// so it has nothing to bank.
void DriftManager::DelayHandler(bool power)
{
    if (isDrifting) {
        if (delaySliderImage) Show(&delaySliderImage->gameObject(), true);
        if (canDrift) {
            CountStep();
            if (power) MoveGauge();
        } else if (delaySliderImage) {
            float& fill = delaySliderImage->fillAmount;
            // With driftDelaySpeed at 10, a full bar drains in half a second at 100 km/h and in
            // one second at 50; at standstill it does not move.
            fill += Time().deltaTime * -0.1f * driftDelaySpeed * (speed / 100) * 2;
            // The clamp makes the bar land on exactly 0, which the comparison below relies on.
            fill = std::fmin(1.0f, std::fmax(0.0f, fill));
            if (fill == 0) canDrift = true;
        }
        return;
    }
    // Refilled on each frame without a drift, so the next drift has to drain the whole bar again.
    canDrift = false;
    if (delaySliderImage) {
        delaySliderImage->fillAmount = 1;
        Show(&delaySliderImage->gameObject(), false);
    }
    BankStep(false);
    CloseStep();
    if (power) DropGauge();
}

void DriftManager::CountStep()
{
    // While a stop is pending, isDrifting stays set but the slide flag is off: the score rests
    // although the counter keeps growing. At 150 km/h a counted frame adds 0.5.
    if (isDriftingTemp && (!roadDetection || isOnRoad)) driftScore += speed / 300;
    // The menu's active state also tells whether Counter is running, so it starts once per drift;
    // without a menu it never starts.
    if (driftScoreMenu && !driftScoreMenu->ActiveSelf()) {
        driftScoreMenu->SetActive(true);
        StartRoutine(Counter(), kCounter);
    }
    if (driftScoreText) driftScoreText->SetText(std::to_string(static_cast<long long>(std::floor(driftScore))));
    saved = false;
}

// A later drift counted for 3.5 s at the default delay goes from 1 to 4, and 4 is added to all
// three totals. In a scene's first idle frame saved is still false, so a factor of 0 is banked,
// which merely fills the labels.
void DriftManager::BankStep(bool payFirst)
{
    if (saved) return;
    totalDriftScore += driftFactor;
    Drift += driftFactor;
    driftScore = 0;
    saved = true;
    // The power mode pays what earlier drifts banked at once; this drift waits for the next payout.
    if (payFirst) TakeMoney();
    // Has to follow TakeMoney, which zeroes MoneyDrift: with 5 waiting and a drift worth 3, 5 is
    // paid and 3 stays.
    MoneyDrift += driftFactor;
    ShowTotals();
}

void DriftManager::ShowTotals()
{
    if (TotalMoney) TotalMoney->SetText(PlainNumber(Drift));
    if (totalDriftScoreText) totalDriftScoreText->SetText(GroupedNumber(totalDriftScore));
}

void DriftManager::CloseStep()
{
    if (!driftScoreMenu || !driftScoreMenu->ActiveSelf()) return;
    driftScoreMenu->SetActive(false);
    StopRoutine(kCounter);
    driftFactor = 1;
}

// Between 70 and 90 percent the icon is left as it was, so it does not flicker around one limit.
// With a maximum of 300 it appears above 270 and goes at 210.
void DriftManager::GaugeColour()
{
    if (!healthSlider || maxHealth <= 0) return;
    const float p = healthSlider->value() * 100 / maxHealth;
    Color fill;
    if (p > 90) {
        fill = {1, 0, 0, 1};
        Show(damageIcon, true);
    } else if (p > 70) {
        fill = {1, 0.92156863f, 0.015686275f, 1};
    } else {
        fill = {0, 1, 0, 1};
        Show(damageIcon, false);
    }
    if (healthSliderImage) healthSliderImage->color = fill;
}

// Also falls during a drift, in the time between the end of the slide and the delayed stop.
void DriftManager::MoveGauge()
{
    if (!healthSlider) return;
    const float v = healthSlider->value();
    if (isDriftingTemp && v < maxHealth) healthSlider->SetValue(v + 1);
    else if (!isDriftingTemp && v > 0) healthSlider->SetValue(v - 1);
}

void DriftManager::DropGauge()
{
    if (healthSlider && !isDriftingTemp && healthSlider->value() > 0) healthSlider->SetValue(healthSlider->value() - 1);
}

// Has no exit of its own; CloseStep stops it by name.
Routine DriftManager::Counter()
{
    if (driftFactorText) driftFactorText->SetText("Drift  +" + PlainNumber(driftFactor));
    co_await WaitSeconds(driftFactorDelay);
    for (;;) {
        driftFactor += 1;
        if (driftFactorText) driftFactorText->SetText("Drift  +" + PlainNumber(driftFactor));
        co_await WaitSeconds(driftFactorDelay);
    }
}

Routine DriftManager::SaveLoop()
{
    for (;;) {
        co_await WaitSeconds(kSavePeriod);
        SaveAndPay();
    }
}

void DriftManager::SaveAndPay()
{
    Store().SetInt(keys::TotalScores(Store()), static_cast<std::int32_t>(std::floor(totalDriftScore)));
    TakeMoney();
}

// What was banked since the last payout is the player's: leaving the world pays it out.
void DriftManager::OnSceneUnload() { SaveAndPay(); }

// A ray straight down from just above the ground at the player's car, under its body: on a road
// when the first thing below carries the road tag.
Routine DriftManager::RoadCheck()
{
    for (;;) {
        // Cleared first, so having no car or no hit counts as off the road. There is no wait
        // before the result is written, so Update does not see this interim value.
        isOnRoad = false;
        VehicleController* car = Kits().vehicles ? Kits().vehicles->PlayerVehicle() : nullptr;
        if (car && car->Object()) {
            RaycastHit hit;
            // Starting 0.1 m up, the 3 m ray reaches 2.9 m below the car's position.
            const Vec3 from = car->Object()->Position() + Vec3::Up() * 0.1f;
            if (GetEngine().physics.Raycast(from, Vec3{0, -1, 0}, hit, kRoadRayLength) && hit.collider)
                isOnRoad = hit.collider->Tag() == roadTag;
        }
        co_await WaitSeconds(kRoadCheckPeriod);
    }
}

void DriftManager::TakeMoney()
{
    // The counter grows in whole steps, so the cast drops no part of a payout.
    const int m = static_cast<int>(MoneyDrift);
    if (TotalMoney) TotalMoney->SetText(PlainNumber(Drift));
    WalletReasonScope why(PriceTXT, WalletReason::Drift);
    if (PriceTXT) PriceTXT->Money(PriceTXT->Money() + m);
    Checking();
    MoneyDrift = 0;
}

void DriftManager::Checking()
{
    if (!PriceTXT) PriceTXT = FindObjectOfType<Wallet>();
    if (PriceTXT) PriceTXT->RefreshData();
}

void DriftManager::Describe(Describer& d)
{
    SG_FIELD(d, driftMode);
    SG_FIELD(d, MoneyDrift);
    SG_FIELD(d, Drift);
    SG_FIELD(d, TotalMoney);
    SG_FIELD(d, driftScore);
    SG_FIELD(d, totalDriftScore);
    SG_FIELD(d, driftScoreText);
    SG_FIELD(d, totalDriftScoreText);
    SG_FIELD(d, driftScoreMenu);
    SG_FIELD(d, isDrifting);
    SG_FIELD(d, saved);
    SG_FIELD(d, speed);
    SG_FIELD(d, healthSlider);
    SG_FIELD(d, healthSliderImage);
    SG_FIELD(d, maxHealth);
    SG_FIELD(d, damageIcon);
    SG_FIELD(d, delaySliderImage);
    SG_FIELD(d, canDrift);
    SG_FIELD(d, driftDelaySpeed);
    SG_FIELD(d, isDriftingTemp);
    SG_FIELD(d, driftTime);
    SG_FIELD(d, driftFactorDelay);
    SG_FIELD(d, driftFactorText);
    SG_FIELD(d, driftFactor);
    SG_FIELD(d, roadDetection);
    SG_FIELD(d, roadTag);
    SG_FIELD(d, isOnRoad);
    SG_FIELD(d, PriceTXT);
    SG_OP(d, StartDrfit);
    SG_OP(d, StopDrift);
    SG_OP(d, TakeMoney);
    SG_OP(d, Checking);
}

} // namespace sg
