/*
 * Runs street races in the loaded world on a scripted car kit, a fake racing AI and a seeded
 * random source. The fixture enters a course's start zone with the player's collider and then
 * starts the race, so each test begins in the countdown. From there the tests let time pass, call
 * the gates' trigger handlers by hand, and read the balances from the store and the panels from
 * the manager. The halfway gate has to be crossed before the finish counts.
 */
#include <gtest/gtest.h>

#include "backends/headless/fake_racing_ai.h"
#include "backends/headless/seeded_random.h"
#include "core/keys.h"
#include "garage/garage_fixture.h"
#include "garage/loadplayer.h"
#include "modes/street_drag_race.h"
#include "modes/street_race_manager.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace sg {
namespace {

// Being the first base of Race, this is built before the engine that holds pointers to its members
// and destroyed after it. The fixed seed makes the random draws repeat from run to run.
struct KitsFirst {
    FakeRacingAi ai; // outlives the fixture's engine
    SeededRandom random{7};
};

// The world with the drag race started from its start zone, on the scripted car kit.
struct Race : KitsFirst, test::GarageFixture {
    // The order matters: services and store entries first, then the scene, then the start zone,
    // which decides the course, and only then StartRace. The name picks the zone, so "DragRace"
    // looks up "DragRace Start".
    explicit Race(const char* course = "DragRace")
    {
        game.engine.services.racingAi = &ai;
        game.engine.services.random = &random;
        store().SetInt(keys::FirstStart0(store()), 1);
        store().SetInt(keys::kMoney, 0);
        store().SetInt(keys::kGem, 0);
        store().SetInt(keys::CarN(store()), 1);
        game.engine.LoadSceneNow(2);
        game.Seconds(1.5);
        GameObject* zone = game.engine.Find(std::string(course) + " Start");
        zone->GetComponent<StartDrag>()->OnTriggerEnter(playerCollider());
        manager().StartRace();
        game.Frames(2);
    }
    StreetRaceManager& manager() { return Get<StreetRaceManager>(); }
    StreetDragRace& course() { return *manager().raceCourseObject->GetComponent<StreetDragRace>(); }
    ScriptedVehicle& car() { return *kit.ScriptedVehicleOf(*Get<Loadplayer>().CarLoaded); }
    // Prefers the collider tagged "Player" and falls back to the first one, so the car must have
    // at least one collider.
    Collider& playerCollider()
    {
        std::vector<Collider*> all;
        Get<Loadplayer>().CarLoaded->GetComponentsInChildren(all, true);
        for (Collider* c : all)
            if (c->Tag() == "Player") return *c;
        return *all.front();
    }
    Collider& opponentCollider(int i)
    {
        return *course()._playerAi[std::size_t(i)]->GetComponentInChildren<Collider>(true);
    }
    EndLine& gate(const char* name) { return *manager().raceCourseObject->FindChild(name)->GetComponent<EndLine>(); }
    int gems() { return store().GetInt(keys::kGem); }
    int xp() { return store().GetInt("LevelXp"); }
};

TEST(StreetDragRace, CountdownHoldsTheCarThenReleasesEveryone)
{
    Race race;
    StreetDragRace& c = race.course();
    EXPECT_TRUE(race.car().IsFrozen());
    EXPECT_EQ(race.manager()._racePnlStart->ActiveSelf(), false);
    int shown = 0;
    // Adding the bools counts the opponents that are shown.
    for (GameObject* o : c._playerAi) shown += o->ActiveSelf();
    EXPECT_EQ(shown, 1) << "one opponent of the candidates";
    // Both rewards are drawn at random, so only their ranges are checked: 500 to 599 money and 100
    // to 399 XP.
    EXPECT_GE(c._reward, 500);
    EXPECT_LT(c._reward, 600);
    EXPECT_GE(c._rewardXp, 100);
    EXPECT_LT(c._rewardXp, 400);
    EXPECT_EQ(c.TxtDisplay->text, "4");
    // The grid: the car is put there twice while it settles.
    race.game.Seconds(1.1);
    // The wait was 1.1 seconds, not 1, so this check and the one-second steps that follow fall
    // shortly after each number changes and not right on the change.
    EXPECT_EQ(race.car().TeleportPosition(), c._playerPosition->Position());
    EXPECT_EQ(c.TxtDisplay->text, "3");
    const char* expected[] = {"2", "1"};
    for (const char* number : expected) {
        race.game.Seconds(1);
        EXPECT_EQ(c.TxtDisplay->text, number);
        // Throttle before the green light moves nothing: the car is held.
        EXPECT_TRUE(race.car().IsFrozen());
        EXPECT_FALSE(race.ai.RaceStarted());
    }
    EXPECT_TRUE(c._red1->ActiveSelf());
    EXPECT_TRUE(c._red2->ActiveSelf());
    EXPECT_FALSE(c._green->ActiveSelf());
    race.game.Seconds(1);
    EXPECT_TRUE(c._green->ActiveSelf());
    EXPECT_FALSE(c._countDown->ActiveSelf());
    EXPECT_FALSE(race.car().IsFrozen());
    EXPECT_TRUE(race.ai.RaceStarted());
    // Input is enabled for every candidate in the list, including those that are not shown.
    for (GameObject* o : c._playerAi) EXPECT_TRUE(race.ai.AiInputEnabled(*o));
}

TEST(StreetDragRace, PaysByTheFinishingPosition)
{
    // In the winning case money and xp are -1 because they are not used: the winner gets the
    // amounts drawn for the course, which are read before the finish.
    struct Case {
        int opponentsFirst;
        int money, gems, xp;
        bool won;
    };
    // Two colliders of one opponent count as two cars ahead.
    for (const Case& c : {Case{0, -1, 2, -1, true}, Case{1, 300, 1, 150, false}, Case{2, 200, 0, 100, false}}) {
        SCOPED_TRACE(c.opponentsFirst);
        Race race;
        // Six seconds outlast the countdown of about four, so the race is already running.
        race.game.Seconds(6);
        StreetDragRace& course = race.course();
        const int win = course._reward, winXp = course._rewardXp;
        EndLine& half = race.gate("HalfwayGate");
        EndLine& finish = race.gate("FinishLine");
        // Over the finish before the halfway gate: not the end yet.
        finish.OnTriggerEnter(race.playerCollider());
        EXPECT_FALSE(course._end);
        half.OnTriggerEnter(race.playerCollider());
        EXPECT_TRUE(finish.gameObject().ActiveSelf());
        // The same collider enters once for each car ahead. With two entries the player comes
        // third and gets 200 money, no gems and 100 XP.
        for (int i = 0; i < c.opponentsFirst; ++i) finish.OnTriggerEnter(race.opponentCollider(0));
        const int xpBefore = race.xp();
        finish.OnTriggerEnter(race.playerCollider());
        EXPECT_TRUE(course._end);
        EXPECT_EQ(race.money(), c.won ? win : c.money);
        EXPECT_EQ(race.gems(), c.gems);
        EXPECT_EQ(race.xp() - xpBefore, c.won ? winXp : c.xp);
        EXPECT_TRUE(race.manager()._racePnlEnd->ActiveSelf());
        EXPECT_EQ(race.manager()._winTxt->ActiveSelf(), c.won);
        EXPECT_EQ(race.manager()._rewardTxt->text, std::to_string(c.won ? win : c.money));
        // Crossing again pays nothing more; the brake holds the car.
        finish.OnTriggerEnter(race.playerCollider());
        EXPECT_EQ(race.money(), c.won ? win : c.money);
        // The car is given speed again after the finish, and a single frame must be enough for the
        // brake to be pressed.
        race.car().SetSpeedKmh(50);
        race.game.Frames(1);
        EXPECT_TRUE(race.kit.BrakeButtonHeld());
    }
}

TEST(StreetDragRace, AHalfwayGateWithNxtOpensTheFinishOnlyForThePlayer)
{
    Race race;
    race.game.Seconds(6);
    EndLine& half = race.gate("HalfwayGate");
    GameObject& finish = race.gate("FinishLine").gameObject();
    // With _nxt set, an opponent at the halfway gate leaves the finish closed; once it is cleared,
    // the same opponent opens it.
    half._nxt = true;
    half.OnTriggerEnter(race.opponentCollider(0));
    EXPECT_FALSE(finish.ActiveSelf());
    half._nxt = false;
    half.OnTriggerEnter(race.opponentCollider(0));
    EXPECT_TRUE(finish.ActiveSelf());
}

TEST(StreetDragRace, TheStreetRaceSendsTwoOpponents)
{
    // Only the course name differs from the other tests, and it alone raises the shown opponents
    // from one to two.
    Race race("StreetRace");
    int shown = 0;
    for (GameObject* o : race.course()._playerAi) shown += o->ActiveSelf();
    EXPECT_EQ(shown, 2);
}

} // namespace
} // namespace sg
