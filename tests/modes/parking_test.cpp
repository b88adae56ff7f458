/*
 * Plays parking levels in the loaded world, with a fake judge whose bumps, parking and clock the
 * tests control. A test starts a level, lets the judge report the outcome, presses the button on
 * the panel that appears, and then checks the balances and which level is offered next.
 */
#include <gtest/gtest.h>

#include "backends/headless/fake_parking_judge.h"
#include "core/keys.h"
#include "garage/garage_fixture.h"
#include "modes/levels_parking.h"
#include "modes/parkings_levels.h"
#include "platform/widgets.h"

namespace sg {
namespace {

struct JudgeFirst {
    FakeParkingJudge judge; // outlives the fixture's engine
};

// Bases are built in the order listed and destroyed in reverse, so the judge is there before the
// engine and goes after it. As a plain member of this struct it would be destroyed first, leaving
// the engine with a dangling pointer.
struct ParkingWorld : JudgeFirst, test::GarageFixture {
    ParkingWorld()
    {
        // The judge and the store entries are set before the scene loads, so the scene's
        // components find them from their first frame. Money and gems start at zero, so later
        // balances equal the rewards.
        game.engine.services.parkingJudge = &judge;
        store().SetInt(keys::FirstStart0(store()), 1);
        store().SetInt(keys::kMoney, 0);
        store().SetInt(keys::kGem, 0);
        store().SetInt(keys::CarN(store()), 1);
        game.engine.LoadSceneNow(2);
        game.Seconds(2.5);
    }
    LevelsParking& levels() { return Get<LevelsParking>(); }
    int gems() { return store().GetInt(keys::kGem); }
    int xp() { return store().GetInt("LevelXp"); }
};

TEST(ParkingLevels, TheJudgesStarsPayTheirReward)
{
    struct Case {
        int bumps;
        // A pointer to member lets each case name the star display it expects before any level
        // object exists.
        GameObject* LevelsParking::*display;
        int money, gems, xp;
    };
    for (const Case& c : {Case{0, &LevelsParking::threeSt, 400, 2, 200}, Case{1, &LevelsParking::twoSt, 300, 1, 100},
                          Case{2, &LevelsParking::oneSt, 200, 0, 50}}) {
        SCOPED_TRACE(c.bumps);
        ParkingWorld world;
        LevelsParking& l = world.levels();
        ASSERT_GE(l.Count(), 4);
        EXPECT_TRUE(l.LevelsStart[0]->ActiveSelf());
        EXPECT_TRUE(l.LevelsStartIcon[0]->ActiveSelf());
        EXPECT_FALSE(l.LevelsStartIcon[1]->ActiveSelf());
        l.StartLevel();
        world.game.Frames(2);
        EXPECT_TRUE(l.LevelsEnd[0]->ActiveSelf());
        EXPECT_TRUE(world.judge.IsJudging());
        EXPECT_EQ(world.judge.TimeLeft(), 60);
        // The bumps have to come before Park, which ends the attempt and fixes the stars: none
        // gives three, one gives two, two give one.
        for (int i = 0; i < c.bumps; ++i) world.judge.Collide();
        world.judge.Park();
        EXPECT_TRUE(l.suc->ActiveSelf());
        GameObject* shown = l.*c.display;
        ASSERT_TRUE(shown->ActiveSelf());
        // Read after parking but before the click, so the difference shows that the collect button
        // is what pays the XP.
        const int xpBefore = world.xp();
        shown->FindChild("CollectBtn")->GetComponent<Button>()->Click();
        EXPECT_EQ(world.money(), c.money);
        EXPECT_EQ(world.gems(), c.gems);
        EXPECT_EQ(world.xp() - xpBefore, c.xp);
        EXPECT_FALSE(l.suc->ActiveSelf());
        EXPECT_FALSE(l.ParkingObj->ActiveSelf());
        EXPECT_FALSE(world.judge.IsJudging());
        world.game.Seconds(1.7);
        EXPECT_EQ(l.LvlNum, 1);
        EXPECT_TRUE(l.LevelsStart[1]->ActiveSelf());
        EXPECT_TRUE(l.LevelsStartIcon[1]->ActiveSelf());
    }
}

TEST(ParkingLevels, ALostLevelPaysNothingAndTheLastLevelLeadsBackToTheFirst)
{
    ParkingWorld world;
    LevelsParking& l = world.levels();
    const int last = l.Count() - 1;
    l.LvlNum = last;
    l.StartLevel();
    world.game.Frames(2);
    // One tick of 100 uses up the level's time, so the level is lost without the car being parked.
    world.judge.Tick(100);
    ASSERT_TRUE(l.PanelLose->ActiveSelf());
    l.PanelLose->FindChild("OkBtn")->GetComponent<Button>()->Click();
    world.game.Seconds(1.1);
    EXPECT_EQ(world.money(), 0);
    EXPECT_EQ(world.gems(), 0);
    // The number wraps from Count() - 1 to 0, after a loss too.
    EXPECT_EQ(l.LvlNum, 0);
    EXPECT_TRUE(l.LevelsStart[0]->ActiveSelf());
}

} // namespace
} // namespace sg
