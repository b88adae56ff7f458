/*
 * Plays slides and coasts by hand against a DriftManager in a small scene and checks the score
 * shown and the money paid. Slide and Coast set the manager's fields, call it as the car's feed
 * would and run one frame per step. A counter grows while a drift lasts; once a coast has
 * outlasted driftTime, the drift ends and the counter is banked into the running totals. Payment
 * is separate from banking: the tests see it come from the three-second save routine, from a pause
 * and, in power mode, from the end of a drift.
 */
#include "world/drift_manager.h"

#include <gtest/gtest.h>

#include "core/wallet.h"
#include "platform/save_store.h"
#include "platform/widgets.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

using test::kStep;

// The scorer with every widget, a wallet, and the drift feed played by hand: a slide calls
// StartDrfit every step, a coast StopDrift, as the car's feed does.
class DriftScoring : public ::testing::Test {
protected:
    // The mode is set with the other fields while the scene is built, so PowerMode and DelayMode
    // only have to pass theirs up.
    explicit DriftScoring(DriftMode mode = DriftMode::Normal)
        : scene([this, mode](Scene& s) {
              wallet = s.CreateObject("PriceShow")->AddComponent<Wallet>();
              drift = s.CreateObject("DriftManager")->AddComponent<DriftManager>();
              drift->driftMode = mode;
              drift->PriceTXT = wallet;
              menu = s.CreateObject("driftScoreMenu");
              menu->SetActive(false);
              drift->driftScoreMenu = menu;
              drift->driftScoreText = s.CreateObject("Score")->AddComponent<Label>();
              drift->driftFactorText = s.CreateObject("Factor")->AddComponent<Label>();
              drift->TotalMoney = s.CreateObject("TotalMoney")->AddComponent<Label>();
              drift->totalDriftScoreText = s.CreateObject("Total")->AddComponent<Label>();
              drift->healthSlider = s.CreateObject("Health")->AddComponent<Slider>();
              drift->healthSliderImage = s.CreateObject("HealthFill")->AddComponent<Image>();
              drift->damageIcon = s.CreateObject("Damage");
              drift->delaySliderImage = s.CreateObject("Delay")->AddComponent<Image>();
          })
    {
    }

    void Slide(double seconds, float kmh = 60)
    {
        // Rounded because a quotient such as 0.3 / kStep can land just under a whole number, and a
        // plain cast would then lose a frame.
        for (int i = 0; i < int(std::lround(seconds / kStep)); ++i) {
            drift->isDriftingTemp = true;
            drift->speed = kmh;
            drift->StartDrfit();
            scene.Frames(1);
        }
    }
    void Coast(double seconds)
    {
        for (int i = 0; i < int(std::lround(seconds / kStep)); ++i) {
            // Only the drifting flag falls; speed keeps the value of the last slide.
            drift->isDriftingTemp = false;
            drift->StopDrift();
            scene.Frames(1);
        }
    }
    // Reads the stored sum, so a payment counts here only once it has reached the save store.
    int Money() { return scene.engine->Store().GetInt("RVC"); }

    Wallet* wallet = nullptr;
    DriftManager* drift = nullptr;
    GameObject* menu = nullptr;
    // Members are initialised in order of declaration: a pointer declared after the scene would be
    // set back to nullptr once the build had filled it.
    test::VehicleScene scene; // last: its build fills the pointers above
};

TEST_F(DriftScoring, FirstDriftCountsFromZeroLaterOnesFromOne)
{
    drift->driftTime = 0.5f;
    EXPECT_EQ(drift->totalDriftScoreText->text, "");
    // Slide and delayed stop together stay under one counter interval: the starting value is banked.
    Slide(0.3);
    EXPECT_TRUE(menu->ActiveSelf());
    EXPECT_EQ(drift->driftFactorText->text, "Drift  +0");
    Coast(0.7);
    EXPECT_FALSE(drift->isDrifting);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FLOAT_EQ(drift->Drift, 0);
    // Ending a drift leaves the counter at 1, not at the 0 it first started from, so the next
    // short drift banks 1 without passing an interval.
    EXPECT_FLOAT_EQ(drift->driftFactor, 1);

    Slide(0.3);
    EXPECT_EQ(drift->driftFactorText->text, "Drift  +1");
    Coast(0.7);
    EXPECT_FLOAT_EQ(drift->Drift, 1);
    EXPECT_FLOAT_EQ(drift->totalDriftScore, 1);
    EXPECT_EQ(drift->TotalMoney->text, "1");
    EXPECT_EQ(drift->totalDriftScoreText->text, "1");

    // 1.6 s of slide and 0.5 s of ending: the counter grew at 1 s and 2 s.
    Slide(1.6);
    Coast(0.7);
    // The counter started at 1 and grew twice, so 3 is added to the 1 banked before.
    EXPECT_FLOAT_EQ(drift->Drift, 4);
}

TEST_F(DriftScoring, ADipShorterThanTheDriftTimeKeepsTheDriftAndItsCounter)
{
    Slide(1.2);
    EXPECT_FLOAT_EQ(drift->driftFactor, 1);
    // Just short of the default drift time; the 1.1 s further down is just past it.
    Coast(0.9);
    EXPECT_TRUE(drift->isDrifting);
    EXPECT_TRUE(menu->ActiveSelf());
    Slide(0.5);
    // The dip's time counts too: 1.2 + 0.9 + 0.5 = 2.6 s passes the two-second mark, while the
    // slides alone, 1.7 s, would leave the counter at 1.
    EXPECT_FLOAT_EQ(drift->driftFactor, 2);
    // The counter keeps growing while the drift ends: 2.6 s of drift and 1 s of ending.
    Coast(1.1);
    EXPECT_FALSE(drift->isDrifting);
    EXPECT_FLOAT_EQ(drift->Drift, 3);
}

TEST_F(DriftScoring, LiveScoreGrowsPerFrameAndAWallHitClearsOnlyIt)
{
    Slide(1.0, 150); // 60 frames at 150 km/h: 0.5 each, whatever the frame time
    EXPECT_FLOAT_EQ(drift->driftScore, 30);
    EXPECT_EQ(drift->driftScoreText->text, "30");
    drift->driftScore = 0; // what DriftCollision does on a "Wall"
    Slide(0.1, 150);
    Coast(1.1);
    // The slides and one second of ending make 2.1 s, so the counter reached 2 in spite of the
    // cleared score. What the last 0.1 s added to the live score is gone as well, because the end
    // of a drift clears it.
    EXPECT_FLOAT_EQ(drift->Drift, 2);
    EXPECT_FLOAT_EQ(drift->driftScore, 0);
}

TEST_F(DriftScoring, SaveRoutineStoresTheFlooredTotalAndPaysEveryThreeSeconds)
{
    const int before = Money();
    drift->totalDriftScore = 41.7f;
    drift->MoneyDrift = 2.9f;
    scene.Seconds(3.05);
    EXPECT_EQ(scene.engine->Store().GetInt("TotalScores"), 41);
    EXPECT_EQ(Money(), before + 2); // truncated, the fraction is dropped
    EXPECT_FLOAT_EQ(drift->MoneyDrift, 0);
}

TEST_F(DriftScoring, WhatWasBankedIsPaidWhenTheGameGoesToTheBackground)
{
    const int before = Money();
    drift->totalDriftScore = 12.3f;
    drift->MoneyDrift = 7.5f;
    // Stops well before the save routine's three seconds, so the payment checked below can only
    // come from Pause.
    scene.Seconds(1);
    scene.engine->Pause();
    EXPECT_EQ(Money(), before + 7);
    EXPECT_EQ(scene.engine->Store().GetInt("TotalScores"), 12);
    EXPECT_FLOAT_EQ(drift->MoneyDrift, 0);
}

TEST(DriftNumbers, TotalsAreGroupedInThreesAndZeroIsEmpty)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, ""}, {0.9, ""}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {1234567.9, "1,234,567"},
                 {100000000000, "100,000,000,000"}};
    // Fractions are cut, not rounded: 0.9 counts as zero and gives the empty text, and 1234567.9
    // still ends in 7.
    for (const auto& c : cases) EXPECT_EQ(GroupedNumber(c.value), c.text) << c.value;
    EXPECT_EQ(PlainNumber(3), "3");
    EXPECT_EQ(PlainNumber(2.5), "2.5");
    // Needs plain digits: a stream at its default precision of six would write 1e+07.
    EXPECT_EQ(PlainNumber(10000000), "10000000");
}

class PowerMode : public DriftScoring {
protected:
    PowerMode() : DriftScoring(DriftMode::Power) {}
};

TEST_F(PowerMode, EndingADriftPaysEarlierDriftsAtOnceAndKeepsTheNewOne)
{
    EXPECT_TRUE(drift->healthSlider->gameObject().ActiveSelf());
    EXPECT_FALSE(drift->delaySliderImage->gameObject().ActiveSelf());
    drift->MoneyDrift = 5; // banked by earlier drifts
    drift->driftTime = 0.5f;
    const int before = Money();
    // Skips the zero start of a first drift, so that this one banks 1 and can be told from the 5
    // banked earlier.
    drift->driftFactor = 1;
    Slide(0.3);
    // The gauge rises by one per sliding frame: 0.3 s is 18 frames.
    EXPECT_FLOAT_EQ(drift->healthSlider->value(), 18);
    // 33 frames, past the 30 that driftTime asks for. Only 0.85 s have gone by in all, too little
    // for the save routine to pay.
    Coast(0.55);
    EXPECT_EQ(Money(), before + 5);
    EXPECT_FLOAT_EQ(drift->MoneyDrift, 1);
}

TEST_F(PowerMode, GaugeColourFollowsItsLevel)
{
    // The order of the cases matters. Between the levels that switch it, the icon keeps its last
    // state: 240 still shows it after 280, while 250 does not after 100.
    const struct {
        float value;
        Color fill;
        bool icon;
    } cases[] = {{280, {1, 0, 0, 1}, true}, {240, {1, 0.92156863f, 0.015686275f, 1}, true}, {100, {0, 1, 0, 1}, false},
                 {250, {1, 0.92156863f, 0.015686275f, 1}, false}};
    for (const auto& c : cases) {
        drift->healthSlider->SetValue(c.value);
        scene.Frames(1);
        EXPECT_EQ(drift->healthSliderImage->color, c.fill) << c.value;
        EXPECT_EQ(drift->damageIcon->ActiveSelf(), c.icon) << c.value;
    }
}

class DelayMode : public DriftScoring {
protected:
    DelayMode() : DriftScoring(DriftMode::Delay) {}
};

TEST_F(DelayMode, BarDrainsWithSpeedBeforeTheDriftCounts)
{
    EXPECT_FALSE(drift->healthSlider->gameObject().ActiveSelf());
    // At 100 km/h the bar is not yet empty after 27 frames but is after 33, which brackets the
    // moment the drift starts to count.
    Slide(0.45, 100);
    EXPECT_FALSE(drift->canDrift);
    EXPECT_FALSE(menu->ActiveSelf());
    Slide(0.1, 100);
    EXPECT_TRUE(drift->canDrift);
    EXPECT_TRUE(menu->ActiveSelf());
}

TEST_F(DelayMode, ADriftEndingBeforeTheBarDrainedBanksNothing)
{
    scene.Frames(1);
    const float banked = drift->Drift;
    Slide(2, 0); // standing still: the bar never drains
    EXPECT_FLOAT_EQ(drift->delaySliderImage->fillAmount, 1);
    // Drains part of the bar only, since even 0.45 s at this speed is too short. The end of the
    // drift then hides the bar and refills it for the next one.
    Slide(0.2, 100);
    Coast(1.1);
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FALSE(drift->delaySliderImage->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(drift->delaySliderImage->fillAmount, 1);
    EXPECT_FLOAT_EQ(drift->Drift, banked);
}

} // namespace
} // namespace sg
