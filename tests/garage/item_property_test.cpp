#include <gtest/gtest.h>

#include "core/keys.h"
#include "garage/item_property.h"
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
