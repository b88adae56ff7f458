#pragma once
// The game's real garage hub on the headless car-controller kit: scripted vehicles stand in for
// physics, and the shaper marks every text it is given, so a test can tell a Persian message
// went through it. Time moves by whole frames only.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/test_vehicle_kit.h"
#include "core/game_fixture.h"
#include "core/keys.h"
#include "garage/item_property.h"
#include "garage/selectplayer.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "platform/text_shaper.h"
#include "scenes/car_roster.h"
#include "scenes/game.h"

namespace sg::test {

/// Returns the text in brackets: "[text]".
class BracketShaper : public TextShaper {
public:
    std::string Shape(std::string_view readingOrder) override { return "[" + std::string(readingOrder) + "]"; }
};

struct GarageFixture {
    // The kit outlives the engine: the engine's scenes remove their cars from it as they go.
    TestVehicleKit kit;
    BracketShaper shaper;
    GameFixture game;

    GarageFixture()
    {
        game.engine.services.vehicles = &kit;
        game.engine.services.shaper = &shaper;
        RegisterGame(game.engine);
    }

    SaveStore& store() { return game.store(); }

    /// The hub on car `car` (owned and selected), with the balances given and the grant done.
    void StartHub(int money = 100000, int gems = 100, int car = 1)
    {
        const std::vector<CarSpec> roster = LoadRoster(game.engine.resources);
        if (car >= 0 && car < int(roster.size())) store().SetInt(keys::CarOwned(roster[std::size_t(car)].ItemName), 1);
        store().SetInt(keys::FirstStart0(store()), 1);
        store().SetInt(keys::kMoney, money);
        store().SetInt(keys::kGem, gems);
        store().SetInt(keys::kUp3, 1);
        store().SetInt(keys::CarN(store()), car);
        game.engine.LoadSceneNow(1);
        // The car's start and the roster's stance restore have run.
        game.Seconds(1.0);
    }

    template <class T> T& Get()
    {
        T* c = game.engine.FindObjectOfType<T>(true);
        if (!c) ADD_FAILURE() << "no " << T::kTypeName << " in the scene";
        return *c;
    }

    selectplayer& roster() { return Get<selectplayer>(); }
    ItemProperty& record() { return *roster().SpawnedRecord(); }
    ScriptedVehicle& car() { return *kit.ScriptedVehicleOf(*roster().SpawnedCar); }
    int money() { return store().GetInt(keys::kMoney); }
    int Played(std::string_view clip)
    {
        return int(std::count(game.audio.oneShots.begin(), game.audio.oneShots.end(), clip));
    }
};

} // namespace sg::test
