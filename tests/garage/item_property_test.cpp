#include <gtest/gtest.h>

#include <string>

#include "core/keys.h"
#include "garage/item_property.h"
#include "garage/tuning.h"
#include "garage_fixture.h"

namespace sg {
namespace {

using test::GarageFixture;

TEST(ItemProperty, StoredAfterMarketLevelsRaiseTheTopSpeedTwoSecondsAfterEverySpawn)
{
    GarageFixture hub;
    hub.store().SetInt(keys::HeadersLevel("Rook"), 2);
    hub.store().SetInt(keys::PoliLevel("Rook"), 3);
    hub.StartHub();
    const float design = hub.car().MaximumSpeed();
    hub.game.Seconds(0.9);
    EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), design);
    hub.game.Seconds(0.2);
    EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), design + 5);
    // A new spawn of the same model starts from its design value and gains the levels again.
    hub.roster().CheckCar();
    hub.game.Seconds(1.9);
    EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), design);
    hub.game.Seconds(0.2);
    EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), design + 5);
}

// The after-market levels count once on top of what the car has, however often the player saves
// the car (a tuning step, a workshop save) and comes back to the garage or drives: saving must not
// bank the levels into the stored top speed, or every visit would add them again.
TEST(ItemProperty, AfterMarketSpeedCountsOnceHoweverOftenThePlayerSaves)
{
    GarageFixture hub;
    hub.store().SetInt(keys::HeadersLevel("Rook"), 3);
    hub.StartHub();
    const float design = hub.car().MaximumSpeed();
    hub.game.Seconds(1.5);
    ASSERT_FLOAT_EQ(hub.car().MaximumSpeed(), design + 3);
    Tuning& tuning = hub.Get<Tuning>();
    tuning.TuningSpeed();
    hub.game.Seconds(1.5);
    const float due = design + 5 + 3;
    EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), due);
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        hub.game.engine.LoadSceneNow(1);
        hub.game.Seconds(2.5);
        EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), due) << "garage";
        hub.Get<Tuning>().SaveTunings();
        hub.game.engine.LoadSceneNow(2);
        hub.game.Seconds(2.5);
        const VehicleController* driven = hub.kit.PlayerVehicle();
        ASSERT_NE(driven, nullptr);
        EXPECT_FLOAT_EQ(driven->MaximumSpeed(), due) << "world";
    }
}

// Changing a part's level moves the top speed to the new level: a lower level is slower, and
// going back and forth between two levels gains nothing.
TEST(ItemProperty, BuyingAnotherLevelMovesTheTopSpeedToThatLevel)
{
    GarageFixture hub;
    hub.store().SetInt(keys::HeadersLevel("Rook"), 3);
    hub.StartHub();
    const float design = hub.car().MaximumSpeed();
    hub.game.Seconds(1.5);
    for (int level : {1, 3, 1, 4, 0}) {
        SCOPED_TRACE("level " + std::to_string(level));
        hub.record().BuyAfterMarketParts("Headers", level);
        EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), design + float(level));
    }
}

TEST(ItemProperty, ModelsSharingAnItemNameShareOwnershipLevelsAndKits)
{
    // Roster indices 0 and 1 are two models of the car item "Rook".
    GarageFixture hub;
    hub.StartHub(100000, 100, 1);
    ItemProperty& first = hub.record();
    ASSERT_EQ(first.ItemName, "Rook");
    hub.roster().Buy();
    first.EngineLevel = 4;
    first.SaveTuning();
    first.SMokePenu(1);
    first.BuyAfterMarketParts("Block", 2);

    hub.roster().carnumber = 0;
    hub.roster().LoadCar();
    hub.game.Seconds(0.5);
    ItemProperty& second = hub.record();
    ASSERT_NE(&first, &second);
    EXPECT_EQ(hub.roster().SpawnedCar->name, "Car_RookShowroom(Clone)");
    EXPECT_EQ(second.EngineLevel, 4);
    EXPECT_EQ(second.Block, 2);
    EXPECT_TRUE(second.Penumatic);
    EXPECT_TRUE(hub.roster().Btn_Select->ActiveSelf()) << "owned through the shared item name";
}

TEST(ItemProperty, OnlyKindsOneAndTwoInstallAKit)
{
    GarageFixture hub;
    hub.StartHub();
    ItemProperty& record = hub.record();
    const auto before = hub.game.Dump();
    record.SMokePenu(0);
    record.SMokePenu(3);
    EXPECT_EQ(hub.game.Dump(), before);
    EXPECT_FALSE(record.Smoke);
    EXPECT_FALSE(record.Penumatic);
}

} // namespace
} // namespace sg
