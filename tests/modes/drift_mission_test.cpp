/*
 * Plays drift missions in the free-roam world and checks the countdown, the verdict and the
 * payout. A mission is chosen through Levels, started with StartLevel, timed by the countdown and
 * settled by EndBtn, which compares the drift total with the target. Tests write that total
 * straight into DriftManager instead of driving.
 */
#include <gtest/gtest.h>

#include "core/keys.h"
#include "garage/garage_fixture.h"
#include "modes/drift_mission.h"
#include "platform/widgets.h"
#include "world/drift_manager.h"

namespace sg {
namespace {

struct World : test::GarageFixture {
    World()
    {
        // These keys go in before the load. Money starts at 0, so a payout can be checked as the
        // whole balance.
        store().SetInt(keys::FirstStart0(store()), 1);
        store().SetInt(keys::kMoney, 0);
        store().SetInt(keys::CarN(store()), 1);
        game.engine.LoadSceneNow(2);
        game.Seconds(1.5);
    }
    DriftMission& mission() { return Get<DriftMission>(); }
    DriftCountDown& countdown() { return *mission().DriftMissionObj->GetComponent<DriftCountDown>(); }
    DriftManager& drift() { return Get<DriftManager>(); }
    int xp() { return store().GetInt("LevelXp"); }
};

TEST(DriftMission, PaysTheRewardFromTheTargetOnAndTheConsolationBelow)
{
    struct Case {
        float pointsBefore, pointsDuring;
        bool won;
    };
    // Drift banked before the start counts; exactly the target is reached.
    for (const Case& c : {Case{0, 6, true}, Case{6, 0, true}, Case{2, 3.5f, false}}) {
        SCOPED_TRACE(c.pointsBefore + c.pointsDuring);
        World world;
        DriftMission& m = world.mission();
        ASSERT_EQ(m.Count(), 3);
        m.Levels = 0;
        m.PriceSt();
        EXPECT_EQ(m.Point->text, "6");
        EXPECT_EQ(m.priceS->text, "800");
        EXPECT_EQ(m.Time->text, "60");
        world.drift().Drift = c.pointsBefore;
        m.StartLevel();
        EXPECT_FALSE(m.StartPanel->ActiveSelf());
        world.game.Seconds(30);
        world.drift().Drift += c.pointsDuring;
        // Together with the first 30 s this passes the 60 s limit.
        world.game.Seconds(30.5);
        EXPECT_TRUE(m.FinishPanel->ActiveSelf());
        EXPECT_EQ(world.countdown().Timer->text, "0");
        const int xpBefore = world.xp();
        m.EndBtn();
        EXPECT_EQ(world.money(), c.won ? 800 : 100);
        EXPECT_EQ(world.xp() - xpBefore, c.won ? 150 : 0);
        EXPECT_EQ(m.WinLevel->ActiveSelf(), c.won);
        EXPECT_EQ(m.LoseLevel->ActiveSelf(), !c.won);
        EXPECT_FALSE(m.DriftMissionObj->ActiveSelf());
        // The settle button went with the settlement; pressed again it pays nothing.
        EXPECT_FALSE(m.EndPanel->ActiveSelf());
        m.EndBtn();
        EXPECT_EQ(world.money(), c.won ? 800 : 100);
    }
}

TEST(DriftMission, CountdownRoundsToWholeSecondsAndDriftAfterTheTimeStillCounts)
{
    World world;
    DriftMission& m = world.mission();
    m.Levels = 0;
    m.StartLevel();
    DriftCountDown& cd = world.countdown();
    struct Row {
        float left;
        const char* shown;
    };
    // The extra 1/60 s is what one frame takes off, so the text is made from 59.6 and 0.4, which
    // round to 60 and 0.
    for (const Row& r : {Row{59.6f + 1 / 60.0f, "60"}, Row{0.4f + 1 / 60.0f, "0"}}) {
        cd.CurrentTime = r.left;
        world.game.Frames(1);
        EXPECT_EQ(cd.Timer->text, r.shown) << r.left;
    }
    world.game.Seconds(1);
    // The time stops at exactly 0 and does not run below it.
    EXPECT_EQ(cd.CurrentTime, 0);
    // Banked after the time is up, before the button: still counts.
    world.drift().Drift = 6;
    world.game.Frames(1);
    m.EndBtn();
    EXPECT_EQ(world.money(), 800);
}

TEST(DriftMission, AWinOffersTheNextMissionWhichTheSameDriftDoesNotWinAgain)
{
    World world;
    DriftMission& m = world.mission();
    m.Levels = 0;
    world.drift().Drift = 6;
    m.StartLevel();
    world.game.Seconds(61);
    m.EndBtn();
    m.CloseResult();
    EXPECT_EQ(m.Levels, 1);
    EXPECT_EQ(m.Point->text, "12");
    m.StartLevel();
    // Settling hid this panel, so starting again must bring it back or the second mission could
    // not be settled.
    EXPECT_TRUE(m.EndPanel->ActiveSelf());
    world.game.Seconds(91);
    m.EndBtn();
    // The drift is still 6 against a target of 12, so the second try loses, and Levels stays at 1.
    EXPECT_EQ(world.money(), 900) << "800 for the win, 100 for the second try";
    EXPECT_EQ(m.Levels, 1);
}

} // namespace
} // namespace sg
