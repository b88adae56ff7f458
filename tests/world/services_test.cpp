/*
 * Runs the paid services of the built world, which are fuel, repair, tuning, car wash, adverts and
 * pickups, and checks the money, gems and vehicle state they leave behind. Each test builds a
 * ServiceWorld with a chosen balance, calls the same methods that buttons and triggers would
 * reach, and advances game time where a service needs it. Balances live in the save store, which
 * has to be filled before the scene loads. Adverts go through a fake network that delivers its
 * results when polled, so polling and game time are interleaved in a fixed order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "backends/headless/fake_ad_network.h"
#include "core/keys.h"
#include "customise/car_custom.h"
#include "garage/garage_fixture.h"
#include "garage/loadplayer.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "world/fuel_station.h"
#include "world/gas_station.h"
#include "world/get_reward.h"
#include "world/rewarded_scene.h"
#include "world/spawn_reward.h"

namespace sg {
namespace {

// Bases are built in the order listed and destroyed in reverse. Holding the network in a first
// base keeps the pointer given to the engine valid until the fixture is gone; a plain member of
// ServiceWorld would be destroyed before the fixture.
struct AdsFirst {
    FakeAdNetwork ads; // outlives the fixture's engine
};

// The world as the game builds it, on the scripted car kit, with the test's ad network.
struct ServiceWorld : AdsFirst, test::GarageFixture {
    // The ad network and the saved values are put in place before scene 2 loads, so that its
    // components find them when they start.
    explicit ServiceWorld(int money = 1000, int gems = 10)
    {
        game.engine.services.ads = &ads;
        store().SetInt(keys::FirstStart0(store()), 1);
        store().SetInt(keys::kMoney, money);
        store().SetInt(keys::kGem, gems);
        store().SetInt(keys::CarN(store()), 1);
        game.engine.LoadSceneNow(2);
        // Gives the loader time to create the car. carObject() and the helpers built on it
        // dereference CarLoaded without a check, so they can be used only after this wait.
        game.Seconds(1.5);
    }
    GameObject& carObject() { return *Get<Loadplayer>().CarLoaded; }
    ScriptedVehicle& vehicle() { return *kit.ScriptedVehicleOf(carObject()); }
    Collider& playerCollider()
    {
        std::vector<Collider*> all;
        carObject().GetComponentsInChildren(all, true);
        for (Collider* c : all)
            if (c->Tag() == "Player") return *c;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the first collider is handed back to let the test go on.
        ADD_FAILURE() << "no Player collider";
        return *all.front();
    }
    int gems() { return store().GetInt(keys::kGem); }
    GasStation& station() { return Get<GasStation>(); }
};

TEST(GasStation, PricesTheLitresChosenAndPumpsUpToTheTargetOnly)
{
    struct Case {
        float tank, litres;
        int price;
        const char* label;
        float after;
    };
    // Only what fits is sold: with 40 of 50 litres a choice of 50 is 10 litres for 40 money.
    for (const Case& c : {Case{10, 12.6f, 50, "12", 22.6f}, Case{40, 50, 40, "10", 50}}) {
        SCOPED_TRACE(c.litres);
        ServiceWorld world(1000);
        world.vehicle().SetFuelTankCapacity(50);
        world.vehicle().SetFuelTank(c.tank);
        GasStation& s = world.station();
        s.OnTriggerEnter(world.playerCollider());
        EXPECT_TRUE(s.StartGas->ActiveSelf());
        s.StartGasBtn();
        // The slider's range is the free space in the tank, so the capacity and the level must be
        // set before StartGasBtn. With 40 of 50 litres the range ends at 10, and asking for 50
        // below is held to that.
        EXPECT_EQ(s.GasSlider->maxValue, 50 - c.tank);
        s.GasSlider->SetValue(c.litres);
        EXPECT_EQ(s.Price, c.price);
        EXPECT_EQ(s.LiterTxt->text, c.label);
        EXPECT_EQ(s.PriceTxt->text, std::to_string(c.price));
        // Buying takes the money at once; the fuel flows over time after the car enters the pump's
        // own zone.
        s.BuyGas();
        EXPECT_EQ(world.money(), 1000 - c.price);
        EXPECT_FALSE(s.AskPnl->ActiveSelf());
        s.fuelStation->OnTriggerEnter(world.playerCollider());
        // Long enough for the pump to reach its target, and the level must then stay there: the
        // first case ends at 22.6 although the tank holds 50.
        world.game.Seconds(60);
        EXPECT_NEAR(world.vehicle().FuelTank(), c.after, 0.05f);
        // Driving away switches the pump off.
        s.OnTriggerExit(world.playerCollider());
        EXPECT_FALSE(s.fuelStation->IsEnabled());
        EXPECT_FALSE(s.StartGas->ActiveSelf());
    }
}

TEST(GasStation, ShortOfMoneyShowsTheShortageAndPumpsNothing)
{
    // One short of the 50 that 12.6 litres cost.
    ServiceWorld world(49);
    world.vehicle().SetFuelTank(5);
    GasStation& s = world.station();
    s.StartGasBtn();
    s.GasSlider->SetValue(12.6f);
    s.BuyGas();
    EXPECT_TRUE(s.NotEnoughCash->ActiveSelf());
    EXPECT_EQ(world.money(), 49);
    EXPECT_FALSE(s.fuelStation->IsEnabled());
}

TEST(RewardedScene, ServicesChargeTheirPriceOrRefuse)
{
    struct Case {
        const char* op;
        int money, gems;
        bool sold;
        int moneyAfter, gemsAfter;
    };
    // Each accepted case holds exactly the price, so both balances end at 0. The refused ones are
    // one short in the right currency, and some hold plenty of the other: 9 gems do not help with
    // a repair at 199 money, nor 500 money with fuel that costs a gem.
    for (const Case& c : {Case{"BuyRepair", 200, 0, true, 0, 0}, Case{"BuyRepair", 199, 9, false, 199, 9},
                          Case{"BuyPenu", 200, 0, true, 0, 0}, Case{"BuyGasRun", 0, 1, true, 0, 0},
                          Case{"BuyGasRun", 500, 0, false, 500, 0}, Case{"BuyTuning", 0, 5, true, 0, 0},
                          Case{"BuyTuning", 0, 4, false, 0, 4}, Case{"BuyCarwash", 0, 2, true, 0, 0}}) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.money) + "/" + std::to_string(c.gems));
        ServiceWorld world(c.money, c.gems);
        // Known starting values, so that a sale can be told from a refusal: emergency fuel adds 20
        // litres and takes 3 to 23, while a refusal leaves 3.
        world.vehicle().SetFuelTank(3);
        world.vehicle().SetDamage(0.5f);
        RewardedScene& r = world.Get<RewardedScene>();
        r.Described().FindOp(c.op)->call({});
        EXPECT_EQ(world.money(), c.moneyAfter);
        EXPECT_EQ(world.gems(), c.gemsAfter);
        EXPECT_EQ(r.NotEnoughCash->ActiveSelf(), !c.sold);
        if (std::string_view(c.op) == "BuyRepair") EXPECT_EQ(world.vehicle().RepairCount(), c.sold ? 1 : 0);
        if (std::string_view(c.op) == "BuyGasRun") EXPECT_FLOAT_EQ(world.vehicle().FuelTank(), c.sold ? 23 : 3);
        if (std::string_view(c.op) == "BuyPenu") EXPECT_EQ(r.PenuPanel->ActiveSelf(), c.sold);
    }
}

TEST(RewardedScene, OnlyAnAdvertWatchedToItsEndGrants)
{
    using Outcome = FakeAdNetwork::Outcome;
    struct Case {
        Outcome outcome;
        int moneyAfter;
    };
    // A completed advert adds 400 to the starting 1000. The other outcomes must leave the balance
    // alone and still close the loading panel.
    for (const Case& c : {Case{Outcome::Complete, 1400}, Case{Outcome::Skip, 1000}, Case{Outcome::Fail, 1000},
                          Case{Outcome::NeverLoad, 1000}}) {
        SCOPED_TRACE(int(c.outcome));
        ServiceWorld world(1000);
        world.ads.SetAutoPlay(true);
        world.ads.SetAutoOutcome([&] { return c.outcome; });
        RewardedScene& r = world.Get<RewardedScene>();
        // The load is requested here and its result arrives with the poll, so both come before the
        // button is pressed.
        r.PrepareAd();
        world.ads.Poll();
        r.ADBtn(RewardedScene::kMoney);
        EXPECT_TRUE(r.LoadingPanel->ActiveSelf());
        world.game.Seconds(1.6);
        // The second poll comes after the button's delay has passed, and the time after it lets
        // the outcome take effect before the balance is read.
        world.ads.Poll();
        world.game.Seconds(2);
        EXPECT_EQ(world.money(), c.moneyAfter);
        // Play goes on: nothing is left covering the screen.
        EXPECT_FALSE(r.LoadingPanel->ActiveSelf());
        // Another placement's reward grants nothing here.
        world.ads.Load(FakeAdNetwork::Kind::Rewarded, "another-placement");
        // This advert is reported as watched to its end, so only its placement name can keep the
        // reward from being paid.
        world.ads.FinishRewarded("another-placement", true);
        EXPECT_EQ(world.money(), c.moneyAfter);
    }
}

TEST(RewardedScene, AdvertRewardsByCode)
{
    ServiceWorld world(1000, 0);
    RewardedScene& r = world.Get<RewardedScene>();
    world.vehicle().SetFuelTankCapacity(60);
    world.vehicle().SetFuelTank(55);
    // Starts 5 litres short of full, less than the emergency fuel would add, so the result has to
    // be held at 60.
    r.RewardNum = RewardedScene::kEmergencyFuel;
    r.Reward();
    EXPECT_FLOAT_EQ(world.vehicle().FuelTank(), 60) << "never above the tank";
    r.RewardNum = RewardedScene::kGemsToo;
    r.Reward();
    EXPECT_EQ(world.gems(), 2);
    // Reward() clears the code once it has granted it, which is why the repeated call leaves the
    // gems at 2.
    EXPECT_EQ(r.RewardNum, RewardedScene::kNone);
    r.Reward();
    EXPECT_EQ(world.gems(), 2) << "a spent code grants nothing more";
    r.RewardNum = RewardedScene::kTestDrive;
    r.Reward();
    EXPECT_NE(r.PanelM->FindChild("TimerTest(Clone)"), nullptr);
    // The station's advert fills to the slider's target for free.
    GasStation& s = world.station();
    world.vehicle().SetFuelTank(10);
    s.StartGasBtn();
    s.GasSlider->SetValue(20);
    // Reward() needs to know which station to fill from, so the pointer is set before the station
    // code is run.
    r.gasStation = &s;
    r.RewardNum = RewardedScene::kStationFuel;
    r.Reward();
    EXPECT_TRUE(s.fuelStation->IsEnabled());
    EXPECT_EQ(world.money(), 1000);
}

TEST(RewardedScene, CarWashCleansTheCarAfterFiveSeconds)
{
    ServiceWorld world(0, 2);
    RewardedScene& r = world.Get<RewardedScene>();
    CarCustom* paint = world.carObject().GetComponentInChildren<CarCustom>(true);
    ASSERT_NE(paint, nullptr);
    // Starts far above the limit of 1 checked at the end, so a wash that did nothing would be
    // noticed.
    paint->DirtLvl = 300;
    r.BuyCarwash();
    EXPECT_TRUE(r.Water->ActiveSelf());
    EXPECT_FALSE(r.Controlls->ActiveSelf());
    EXPECT_TRUE(world.vehicle().IsFrozen());
    EXPECT_EQ(r.Carwash->GetComponent<Animator>()->triggers.back(), "Forward");
    world.game.Seconds(5.1);
    EXPECT_FALSE(r.Water->ActiveSelf());
    EXPECT_TRUE(r.Controlls->ActiveSelf());
    EXPECT_FALSE(world.vehicle().IsFrozen());
    EXPECT_LT(paint->DirtLvl, 1);
}

TEST(Pickups, FourAppearAndEachPaysOnce)
{
    ServiceWorld world(0, 0);
    SpawnReward& spawn = world.Get<SpawnReward>();
    // Fatal checks, because index 9 of both lists is read below.
    ASSERT_EQ(spawn.SpawnPoints.size(), 10u);
    ASSERT_EQ(spawn.SpawnPoints2.size(), 10u);
    // Without a random service the draw is 0: the diamonds lie at the last point.
    EXPECT_EQ(spawn.SpawnNum, 0);
    std::vector<GetReward*> pickups;
    world.game.engine.ActiveScene()->FindObjectsOfType(pickups);
    ASSERT_EQ(pickups.size(), 4u);
    int diamonds = 0;
    for (GetReward* p : pickups) {
        const Vec3 at = p->gameObject().Position();
        // Each list of points supplies one diamond and one money pickup. With a draw of 0 they lie
        // at indices 9 and 0, which makes two of each kind.
        const Vec3 expected = (p->Gem ? spawn.SpawnPoints[9] : spawn.SpawnPoints[0])->Position();
        const Vec3 expected2 = (p->Gem ? spawn.SpawnPoints2[9] : spawn.SpawnPoints2[0])->Position();
        EXPECT_TRUE(at == expected || at == expected2);
        diamonds += p->Gem;
    }
    EXPECT_EQ(diamonds, 2);
    for (GetReward* p : pickups) {
        // Two of the car's colliders in one step: paid once.
        p->OnTriggerEnter(world.playerCollider());
        p->OnTriggerEnter(world.playerCollider());
    }
    // Two money pickups at 300 each and two diamonds at one gem each. Paying for the second entry
    // too would give 1200 and 4.
    EXPECT_EQ(world.money(), 600);
    EXPECT_EQ(world.gems(), 2);
    // A collected pickup may stay in the scene until the frame ends. The list is emptied before
    // the new search, so no old pointer can be taken for a pickup still there.
    world.game.Frames(1);
    pickups.clear();
    world.game.engine.ActiveScene()->FindObjectsOfType(pickups);
    EXPECT_TRUE(pickups.empty());
}

} // namespace
} // namespace sg
