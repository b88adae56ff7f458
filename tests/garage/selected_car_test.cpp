// The garage sells upgrades only for the car the player owns and drives: browsing the shop to
// another car and leaving it must not turn the workshops onto that car.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/keys.h"
#include "garage/ui_manager.h"
#include "customise/customize_panel.h"
#include "garage/after_market.h"
#include "garage/item_property.h"
#include "garage/tuning.h"
#include "garage_fixture.h"
#include "platform/kits/vehicle_keys.h"

namespace sg {
namespace {

using test::GarageFixture;

/// The hub on the owned, selected car 1, with the car shop open on the next car, which is not owned.
struct BrowsedToAnotherCar : GarageFixture {
    std::string selectedItem;
    BrowsedToAnotherCar()
    {
        StartHub(100000, 100, 1);
        selectedItem = record().ItemName;
        Get<UiManager>().Btn_CarBuy();
        roster().nextcar();
        game.Seconds(1);
    }
};

TEST(SelectedCar, BackFromTheShopShowsTheSelectedCarAgain)
{
    BrowsedToAnotherCar hub;
    ASSERT_EQ(hub.roster().carnumber, 2);
    ASSERT_NE(hub.record().ItemName, hub.selectedItem) << "the next car is another model";
    hub.Get<UiManager>().Btn_Back();
    hub.game.Seconds(1);
    EXPECT_EQ(hub.roster().carnumber, 1);
    EXPECT_EQ(hub.roster().SpawnedCar->name, "Car_Rook(Clone)");
    EXPECT_EQ(hub.record().ItemName, hub.selectedItem);
    ASSERT_NE(hub.kit.PlayerVehicle(), nullptr);
    EXPECT_EQ(hub.kit.PlayerVehicle()->Object(), hub.roster().SpawnedCar.get()) << "the workshops act on it";
    EXPECT_TRUE(hub.Get<UiManager>().MainMenu->ActiveSelf());
}

struct Sale {
    const char* name;
    std::function<void(GarageFixture&)> buy;
};

// The same sales, on the car on show when it is not the player's selected, owned car.
TEST(SelectedCar, WorkshopsSellNothingForACarThePlayerDoesNotDrive)
{
    const std::vector<Sale> sales{
        {"engine step", [](GarageFixture& g) { g.Get<Tuning>().TuningEngine(); }},
        {"turbo", [](GarageFixture& g) { g.Get<Tuning>().SetTurboCharger(); }},
        {"smoke kit", [](GarageFixture& g) { g.Get<Tuning>().SetSmoke(); }},
        {"headers level 2", [](GarageFixture& g) { g.Get<AfterMarket>().BuyHeaders(2); }},
        {"suspension save", [](GarageFixture& g) { g.Get<CustomizePanel>().SaveSuspension(); }},
    };
    for (const Sale& sale : sales) {
        SCOPED_TRACE(sale.name);
        {
            // On the selected, owned car the sale goes through, so the refusal below is the guard's.
            GarageFixture hub;
            hub.StartHub(100000, 100, 1);
            const auto before = hub.game.Dump();
            sale.buy(hub);
            hub.game.Seconds(1.5);
            EXPECT_NE(hub.game.Dump(), before) << "sold for the selected car";
        }
        BrowsedToAnotherCar hub;
        const std::string other = hub.record().ItemName;
        const std::string otherObject = hub.roster().SpawnedCar->name;
        const std::vector<std::string> before = hub.game.Dump();
        sale.buy(hub);
        hub.game.Seconds(1.5);
        EXPECT_EQ(hub.game.Dump(), before) << "nothing sold, nothing stored for " << other;
        EXPECT_EQ(hub.store().GetInt(keys::EngineLevel(other)), 0);
        EXPECT_EQ(hub.store().GetInt(vehicle_keys::Key(otherObject, vehicle_keys::kTurbo)), 0);
    }
}

} // namespace
} // namespace sg
