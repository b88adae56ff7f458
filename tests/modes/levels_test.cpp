/*
 * Plays five missions through on a scene built in code: winning one, losing one, letting one run
 * out of time, and stepping on and off a start marker. The fixture's scene builder creates the
 * objects and stores pointers to them, then registers the prefabs, and only then lets time run.
 * The tests set LvlNum, call StartLevel or a marker's trigger handler directly, move time on by
 * frames or seconds, and read the wallet, the store and the labels. The last test checks the
 * countdown text alone, with no scene.
 */
#include "modes/levels.h"

#include <gtest/gtest.h>

#include "core/level_xp.h"
#include "core/wallet.h"
#include "modes/enter.h"
#include "modes/timer_count_down.h"
#include "platform/physics.h"
#include "platform/save_store.h"
#include "platform/widgets.h"
#include "world/police_hit.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

constexpr int kMissions = 5;

// Five missions with markers, icons and panel texts, the "Timer" and "Police" assets, a wallet,
// the level display and the dashboard's hit indicator.
class Missions : public ::testing::Test {
protected:
    Missions()
        : scene([this](Scene& s) {
              GameObject* car = test::CarObject(s);
              player = car->GetComponent<Collider>();
              wallet = s.CreateObject("PriceShow")->AddComponent<Wallet>();
              level = s.CreateObject("LevelXp")->AddComponent<LevelXp>();
              s.CreateObject("HitImg")->SetActive(false);
              countdown = s.CreateObject("Countdown")->AddComponent<Label>();
              countdown->gameObject().tag = "TimerTxt";
              levels = s.CreateObject("Levels")->AddComponent<Levels>();
              levels->PanelStart = s.CreateObject("PanelStart");
              levels->PanelStart->SetActive(false);
              levels->Reward = s.CreateObject("Reward")->AddComponent<Label>();
              levels->Gem = s.CreateObject("Gem")->AddComponent<Label>();
              levels->Xp = s.CreateObject("Xp")->AddComponent<Label>();
              levels->TimerTxt = s.CreateObject("Time")->AddComponent<Label>();
              levels->ContentsTxt = s.CreateObject("Contents")->AddComponent<Label>();
              levels->TimerObj = countdown;
              // One index fills all the lists, so entry i of each belongs to mission i. The
              // amounts differ per mission, which lets a test tell which one paid: index 4 has 64
              // seconds and pays 5000 money, 5 gems and 500 XP.
              for (int i = 0; i < kMissions; ++i) {
                  const std::string n = std::to_string(i);
                  GameObject* start = s.CreateObject("Start " + n);
                  // All start markers share the one panel; the end markers have no panel and are
                  // told apart by the End flag.
                  start->AddComponent<ENTER>()->Panel = levels->PanelStart;
                  GameObject* end = s.CreateObject("End " + n);
                  end->AddComponent<ENTER>()->End = true;
                  levels->LevelsStart.push_back(start);
                  levels->LevelsEnd.push_back(end);
                  levels->LevelsStartMiniMap.push_back(s.CreateObject("StartIcon " + n));
                  levels->LevelsEndMiniMap.push_back(s.CreateObject("EndIcon " + n));
                  levels->Police.push_back(s.CreateObject("PoliceSpawn " + n));
                  levels->Time.push_back(60 + i);
                  levels->LvlXp.push_back(100 * (i + 1));
                  levels->Gems.push_back(i + 1);
                  levels->WorkRew.push_back(1000 * (i + 1));
                  levels->Contents.push_back("cargo " + n);
                  levels->ContentObject.push_back("Crate");
              }
          })
    {
        // The engine exists only once scene has been built, so the prefabs are registered here and
        // not in the builder. They have to be known before a test calls StartLevel.
        Resources& r = scene.engine->resources;
        r.RegisterPrefab("Timer", [](GameObject& root) { root.AddComponent<TimerCountDown>(); });
        r.RegisterPrefab("Police", [](GameObject& root) { root.AddComponent<PoliceHit>(); });
        scene.Seconds(2.1);
    }
    SaveStore& Store() { return scene.engine->Store(); }
    // A mission counts as offered only when both its marker in the world and its icon on the mini
    // map are shown.
    bool Offered(int i) { return levels->LevelsStart[std::size_t(i)]->ActiveSelf() && levels->LevelsStartMiniMap[std::size_t(i)]->ActiveSelf(); }

    // Members are initialised in declaration order, so these null defaults are written before
    // scene is built. Declared after scene, they would wipe out the pointers its build has just
    // stored.
    Collider* player = nullptr;
    Wallet* wallet = nullptr;
    LevelXp* level = nullptr;
    Label* countdown = nullptr;
    Levels* levels = nullptr;
    test::VehicleScene scene; // last: its build fills the pointers above
};

TEST_F(Missions, FinishingTheLastMissionPaysAndOffersTheFirst)
{
    levels->LvlNum = kMissions - 1;
    // The rewards are checked as differences, so the test does not depend on the balance the
    // wallet starts with.
    const int money = wallet->Money(), gems = wallet->Gem();
    levels->StartLevel();
    EXPECT_TRUE(levels->Started);
    ASSERT_NE(levels->LvlTimer.get(), nullptr);
    ASSERT_NE(levels->PoliceObj.get(), nullptr);
    EXPECT_TRUE(levels->LevelsEnd[4]->ActiveSelf());
    EXPECT_FALSE(levels->LevelsStart[4]->ActiveSelf());
    EXPECT_TRUE(levels->LevelsEndMiniMap[4]->ActiveSelf());
    scene.Frames(2);
    // Mission 4 has 60 + 4 = 64 seconds. Two frames take it just below 64, and the text rounds
    // down to 63 seconds, shown as 01:03.
    EXPECT_EQ(countdown->text, "01:03");

    // No frame runs between this call and the checks below, so payment, XP display, end marker and
    // countdown text must all be settled inside the handler.
    levels->LevelsEnd[4]->GetComponent<ENTER>()->OnTriggerEnter(*player);
    EXPECT_EQ(wallet->Money(), money + 5000);
    EXPECT_EQ(wallet->Gem(), gems + 5);
    EXPECT_EQ(Store().GetInt("LevelXp"), 500);
    EXPECT_EQ(level->Xp, 500); // shown at once
    EXPECT_FALSE(levels->LevelsEnd[4]->ActiveSelf());
    EXPECT_EQ(countdown->text, "");
    // The switch comes in two stages: the number wraps from 4 to 0 and the texts change within
    // 0.45 seconds, while the new markers are checked only after 1.05 seconds in all.
    scene.Seconds(0.45);
    EXPECT_EQ(levels->LvlNum, 0);
    EXPECT_EQ(levels->Reward->text, "1000");
    EXPECT_EQ(levels->PoliceObj.get(), nullptr);
    scene.Seconds(0.6);
    EXPECT_TRUE(Offered(0));
    EXPECT_FALSE(levels->LevelsStartMiniMap[4]->ActiveSelf());
}

TEST_F(Missions, ALostMissionPaysNothingAndTheNextOneIsOffered)
{
    levels->LvlNum = 2;
    const int money = wallet->Money();
    levels->StartLevel();
    scene.Frames(1);
    auto* police = levels->PoliceObj->GetComponent<PoliceHit>();
    // Three exits of the player's collider lose the mission, even with no frame between them.
    for (int i = 0; i < 3; ++i) police->OnTriggerExit(*player);
    EXPECT_EQ(wallet->Money(), money);
    EXPECT_EQ(Store().GetInt("LevelXp"), 0);
    scene.Seconds(1.1);
    // A loss moves on to the next mission just as a win does, from 2 to 3.
    EXPECT_EQ(levels->LvlNum, 3);
    EXPECT_TRUE(Offered(3));
    EXPECT_FALSE(levels->LevelsStart[2]->ActiveSelf());
    EXPECT_EQ(levels->PoliceObj.get(), nullptr);
}

TEST_F(Missions, AMissionWithNoTimeShowsZeroLosesItsCountdownAndStaysWinnable)
{
    // The time is changed before StartLevel so that the countdown starts from zero.
    levels->Time[0] = 0;
    levels->LvlNum = 0;
    levels->StartLevel();
    scene.Frames(1);
    EXPECT_EQ(countdown->text, "00:00");
    scene.Seconds(3.1);
    EXPECT_EQ(levels->LvlTimer.get(), nullptr);
    const int money = wallet->Money();
    // The timer object is gone by now, yet the end marker still pays the 1000 of mission 0.
    levels->LevelsEnd[0]->GetComponent<ENTER>()->OnTriggerEnter(*player);
    EXPECT_EQ(wallet->Money(), money + 1000);
}

TEST_F(Missions, LeavingTheStartMarkerClosesThePanelAndComingBackRefreshesIt)
{
    // Uses whichever mission the scene has chosen by itself, so the expected texts below are
    // worked out from LvlNum.
    ENTER* start = levels->LevelsStart[std::size_t(levels->LvlNum)]->GetComponent<ENTER>();
    start->OnTriggerEnter(*player);
    EXPECT_TRUE(levels->PanelStart->ActiveSelf());
    scene.Seconds(0.35);
    EXPECT_EQ(levels->ContentsTxt->text, "cargo " + std::to_string(levels->LvlNum));
    start->OnTriggerExit(*player);
    EXPECT_FALSE(levels->PanelStart->ActiveSelf());
    // Blanked so that the reward text expected below can only come from a fresh fill on the second
    // visit.
    levels->Reward->SetText("");
    start->OnTriggerEnter(*player);
    scene.Seconds(0.35);
    EXPECT_TRUE(levels->PanelStart->ActiveSelf());
    EXPECT_EQ(levels->Reward->text, std::to_string(1000 * (levels->LvlNum + 1)));
}

TEST(Countdown, ShowsFlooredMinutesAndSeconds)
{
    // Fractions are cut, not rounded, so 59.99 stays at 00:59 and 600.5 gives 10:00. Negative time
    // counts as zero.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{90, "01:30"}, {0, "00:00"}, {-2.5f, "00:00"}, {59.99f, "00:59"}, {61, "01:01"}, {600.5f, "10:00"}};
    for (const auto& c : cases) EXPECT_EQ(CountdownText(c.seconds), c.text) << c.seconds;
}

} // namespace
} // namespace sg
