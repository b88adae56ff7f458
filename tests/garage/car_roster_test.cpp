/*
 * Checks the car data from three sides: the shipped roster as a price progression, the parser's
 * answer to small hand-made rosters, and a spawned car with the child objects and materials that
 * are looked up by name. The first test reads the roster without starting a scene. The parser test
 * builds its JSON from text pieces and matches part of each error message. The last one spawns the
 * car through the garage hub.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/keys.h"
#include "core/wallet.h"
#include "garage/item_property.h"
#include "garage_fixture.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "scenes/car_models.h"
#include "scenes/car_roster.h"
#include "scenes/shipped_roster.h"

namespace sg {
namespace {

TEST(CarRoster, TheGameRosterIsAPlayableProgression)
{
    const std::vector<CarSpec> roster = test::ShippedRoster();
    ASSERT_GE(roster.size(), 26u) << "the slot at 0, cars beyond the migrated index 23";
    // Index 0 is never shown; it is the first car again under the same item name.
    EXPECT_EQ(roster[0].ItemName, roster[1].ItemName);

    // Global keys an item name must not take over as its ownership key.
    const std::set<std::string_view> globalKeys = {
        keys::kPrivacy,   keys::kMoney, keys::kGem,        keys::kUserName,  keys::kDisplayName, keys::kDisplayNameSaved,
        keys::kProfilePic, keys::kUp3,  keys::kTSetting,   keys::kMusic,     keys::kGO,          keys::kCO,
        keys::kEFL,       keys::kLanguage, keys::kTel,     keys::kInsta,     keys::kTapsell,     keys::kLevel,
        keys::kCarN,      keys::kDayNight, keys::kGearType, keys::kDriveType, keys::kGasType,    keys::kControlType};
    // Filled from index 1 on, because entry 0 repeats the item name of entry 1 and would fail the
    // check for duplicates.
    std::set<std::string> itemNames;
    int lastMoney = 0, lastGems = 0, moneyCars = 0, gemCars = 0;
    for (std::size_t i = 1; i < roster.size(); ++i) {
        const CarSpec& car = roster[i];
        SCOPED_TRACE(car.name);
        EXPECT_TRUE(itemNames.insert(car.ItemName).second) << "item name used twice";
        EXPECT_EQ(globalKeys.count(car.ItemName), 0u);
        EXPECT_GT(car.TuningPrice, 0);
        // A reference to the running price of the car's own currency, so money and gem prices must
        // each rise strictly but are never compared with each other. With money 500, gems 10,
        // money 800, the last is held against 500. Both start at 0, so a free car fails too.
        int& last = car.PayWithGem ? lastGems : lastMoney;
        EXPECT_GT(car.OP, last) << "prices rise along the roster";
        last = car.OP;
        ++(car.PayWithGem ? gemCars : moneyCars);
    }
    EXPECT_GE(gemCars, 5);
    EXPECT_GE(moneyCars, 15);
    // A new player affords a first car outright and can afford tuning it.
    EXPECT_LE(roster[1].OP + roster[1].TuningPrice, Wallet::kStartingMoney);
    // The sum above is held against starting money, so it means something only if the first car is
    // sold for money and not gems.
    EXPECT_FALSE(roster[1].PayWithGem);
}

TEST(CarRoster, RefusesAnIncompleteOrAmbiguousEntry)
{
    const std::string physics =
        R"("physics": {"mass": 1000, "length": 4, "width": 1.8, "height": 1.4, "wheelRadius": 0.3, "torque": 200,
           "topSpeed": 180, "brake": 1800, "maxRpm": 6500, "drivetrain": "RWD", "fuelTank": 50, "fuelConsumption": 1})";
    // The extra text goes in just before the physics block, so it must be empty or end with a
    // comma, as the style case does. Each entry has the item name A, so the accepted case also
    // shows that two models may share one; only the model name has to be unique.
    auto entry = [&](const std::string& name, const std::string& extra, const std::string& price = "1") {
        return R"({"name": ")" + name + R"(", "ItemName": "A", "_carName": "A", "_carBrand": "B", "OP": )" + price +
               R"(, "PayWithGem": false, "TuningPrice": 1, )" + extra + physics + "}";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* error; ///< null: accepted
    };
    // Each refused case differs from the complete one in a single point, so the error can be
    // traced to that point. A lone entry is refused because it fills only slot 0, which is never
    // shown.
    const Case cases[] = {
        {"complete", "{\"roster\": [" + entry("Car_A", "") + "," + entry("Car_B", "") + "]}", nullptr},
        {"one car only", "{\"roster\": [" + entry("Car_A", "") + "]}", "at least one car"},
        {"same model twice", "{\"roster\": [" + entry("Car_A", "") + "," + entry("Car_A", "") + "]}", "used twice"},
        {"bad style", "{\"roster\": [" + entry("Car_A", "") + "," + entry("Car_B", R"("style": "boat", )") + "]}", "style"},
        {"negative price", "{\"roster\": [" + entry("Car_A", "") + "," + entry("Car_B", "", "-5") + "]}", "OP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto roster = ParseRoster(c.text, error);
        if (!c.error) {
            EXPECT_TRUE(roster) << error;
            // An accepted roster has no error text to compare, and building a string search from
            // the null pointer would be undefined.
            continue;
        }
        EXPECT_FALSE(roster);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(CarModel, CarriesWhatTheGameLooksUp)
{
    test::GarageFixture hub;
    hub.StartHub();
    GameObject* car = hub.roster().SpawnedCar;
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, "Car_Rook(Clone)");
    EXPECT_EQ(car->tag, "Car");
    EXPECT_EQ(car->Parent(), hub.roster().SpawnPoint);
    ASSERT_NE(hub.kit.VehicleOf(*car), nullptr);
    for (std::string_view wheel : kWheelObjectNames) EXPECT_NE(car->FindDescendant(wheel), nullptr) << wheel;
    for (std::string_view anchor : {car_anchor::kContentPos, car_anchor::kSmoke, car_anchor::kPlateFront, car_anchor::kPlateRear,
                                    car_anchor::kExhaust, car_anchor::kTrunk, car_anchor::kTrunkHolder, car_anchor::kHoodCam,
                                    car_anchor::kGarageCameraPos, car_anchor::kUnderLight, car_anchor::kHeadLightLeft,
                                    kHeadlightsObjectName, kDaylightsObjectName})
        EXPECT_NE(car->FindDescendant(anchor), nullptr) << anchor;
    std::vector<Collider*> colliders;
    car->GetComponentsInChildren(colliders, true);
    // Exactly one collider may sit under the car, and it carries the tag Player while the car
    // object itself is tagged Car.
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(colliders[0]->Tag(), "Player");
    // Compares pointers, so the record must refer to this car's own child and not to an object of
    // the same name elsewhere.
    EXPECT_EQ(hub.record().ContentPos, car->FindDescendant(car_anchor::kContentPos));

    // Each model has its own eight paint slots, named after it and shared by its copies.
    const CarSpec rook = test::ShippedRoster()[1];
    const CarMaterials materials = MakeCarMaterials(rook);
    std::set<std::string> names;
    // The set drops repeated names, so a size of eight proves that no two slots share one.
    for (const MaterialPtr& slot : materials.PaintSlots()) names.insert(slot->name);
    EXPECT_EQ(names.size(), 8u);
    EXPECT_TRUE(names.count("Car_Rook_Body"));
}

} // namespace
} // namespace sg
