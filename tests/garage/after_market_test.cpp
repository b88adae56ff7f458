/*
 * Buys after-market parts in a running garage hub and checks that the money, the stored level, the
 * car's record, its top speed and the row of buttons all agree after each purchase. The table of
 * parts lets one test body cover every part through member pointers. The other tests take a
 * purchase the player can't afford, which must change none of the stored values, and the delayed
 * redraw when the panel opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keys.h"
#include "garage/after_market.h"
#include "garage_fixture.h"
#include "platform/widgets.h"
#include "settings/setting.h"

namespace sg {
namespace {

using test::GarageFixture;

// Ties one part's purchase method, price, button row, save key and record field together. A wrong
// pairing in a table entry shows up as a failure under that part's name.
struct Part {
    const char* name;
    void (AfterMarket::*buy)(int);
    int AfterMarket::*price;
    std::vector<Button*> AfterMarket::*row;
    std::string (*key)(std::string_view);
    int ItemProperty::*level;
};

const Part kParts[] = {
    {"Headers", &AfterMarket::BuyHeaders, &AfterMarket::HeadersPrice, &AfterMarket::_headersBtn, keys::HeadersLevel, &ItemProperty::Headers},
    {"Block", &AfterMarket::BuyBlock, &AfterMarket::BlockPrice, &AfterMarket::_blockBtn, keys::BlockLevel, &ItemProperty::Block},
    {"KitMakesh", &AfterMarket::BuyKitMakesh, &AfterMarket::KitMakeshPrice, &AfterMarket::_kitMakeshBtn, keys::KitMakeshLevel,
     &ItemProperty::KitMakesh},
    {"PortC", &AfterMarket::BuyPortc, &AfterMarket::PortCPrice, &AfterMarket::_portcylinder, keys::PortCLevel, &ItemProperty::PortC},
    {"ExhaustSystem", &AfterMarket::BuyExhaust, &AfterMarket::ExhaustPrice, &AfterMarket::_exhaust, keys::ExhaustSystemLevel,
     &ItemProperty::ExhaustSystem},
    {"Poli", &AfterMarket::BuyPoli, &AfterMarket::PoliPrice, &AfterMarket::_poli, keys::PoliLevel, &ItemProperty::Poli},
};

/// Green and disabled exactly at `level`, red and enabled everywhere else.
void ExpectRowAt(const std::vector<Button*>& row, int level)
{
    for (std::size_t k = 0; k < row.size(); ++k) {
        SCOPED_TRACE("button " + std::to_string(k));
        const bool current = int(k) == level;
        EXPECT_EQ(row[k]->color, current ? AfterMarket::kGreen : AfterMarket::kRed);
        EXPECT_EQ(row[k]->interactable, !current);
    }
}

TEST(AfterMarket, LevelCostsLevelTimesPriceAndReplacesTheOldLevel)
{
    // Up from nothing, then down: each purchase costs its own level, and the top speed follows the
    // level fitted.
    const int steps[] = {3, 1, 0};
    for (const Part& p : kParts) {
        SCOPED_TRACE(p.name);
        // A new hub for each part starts with fresh money, levels and sound counts, so one part's
        // purchases can't leak into the next part's figures.
        GarageFixture hub;
        hub.StartHub(100000);
        hub.game.Seconds(1.5);
        AfterMarket& shop = hub.Get<AfterMarket>();
        shop.LoadParts();
        ExpectRowAt(shop.*p.row, 0);
        int money = hub.money();
        // Taken with no level fitted, so the expected speed is this plus the current level: after
        // steps 3 and 1 it is base + 1, not base + 4.
        const float base = hub.car().MaximumSpeed();
        for (int level : steps) {
            SCOPED_TRACE("level " + std::to_string(level));
            (shop.*p.buy)(level);
            // The full level is charged even when going down: steps 3, 1 and 0 cost 3, 1 and 0
            // times the price. Level 0 is free but still counts as a purchase, hence three wrench
            // sounds below.
            money -= level * (shop.*p.price);
            EXPECT_EQ(hub.money(), money);
            EXPECT_EQ(hub.store().GetInt(p.key("Rook")), level);
            EXPECT_EQ(hub.record().*p.level, level);
            EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), base + float(level));
            ExpectRowAt(shop.*p.row, level);
        }
        EXPECT_EQ(hub.Played("Wrench"), 3);
    }
}

TEST(AfterMarket, ShortOfMoneyStoresNothingAndRedrawsTheSameRow)
{
    GarageFixture hub;
    hub.store().SetInt(keys::HeadersLevel("Rook"), 2);
    hub.StartHub(0);
    hub.game.Seconds(1.5);
    AfterMarket& shop = hub.Get<AfterMarket>();
    // One unit less than level 3 costs, the closest balance that must still be refused.
    hub.store().SetInt(keys::kMoney, 3 * shop.HeadersPrice - 1);
    // By now 2.5 seconds have passed since the hub loaded, so the stored level 2 is already part
    // of this speed.
    const float speed = hub.car().MaximumSpeed();
    shop.BuyHeaders(3);
    EXPECT_EQ(hub.money(), 3 * shop.HeadersPrice - 1);
    EXPECT_EQ(hub.store().GetInt(keys::HeadersLevel("Rook")), 2);
    EXPECT_FLOAT_EQ(hub.car().MaximumSpeed(), speed);
    EXPECT_EQ(hub.Played("Fail"), 1);
    EXPECT_TRUE(hub.Get<Setting>().SettingsPanels[Setting::kShortagePanel]->ActiveSelf());
    ExpectRowAt(shop._headersBtn, 2);
}

TEST(AfterMarket, OpeningThePanelRedrawsTheRowsOneSecondLater)
{
    GarageFixture hub;
    hub.store().SetInt(keys::PoliLevel("Rook"), 4);
    hub.StartHub();
    AfterMarket& shop = hub.Get<AfterMarket>();
    shop.ILoad();
    // The two waits, 0.95 and 0.1, fall on either side of the one second delay: button 4 is still
    // red after the first and marks the stored level after the second.
    hub.game.Seconds(0.95);
    EXPECT_EQ(shop._poli[4]->color, AfterMarket::kRed);
    hub.game.Seconds(0.1);
    ExpectRowAt(shop._poli, 4);
    ExpectRowAt(shop._headersBtn, 0);
}

} // namespace
} // namespace sg
