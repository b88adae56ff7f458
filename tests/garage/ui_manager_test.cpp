/*
 * Opens the hub's panels, sets the traffic choices and changes scenes through UiManager, then
 * compares the widgets with the stored keys. The manager outlives the hub scene while its widgets
 * do not, so its references must cope with targets that are gone. Panel changes are checked right
 * after the call; scene changes need game time or frames to pass.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../garage/garage_fixture.h"
#include "core/keys.h"
#include "garage/ui_manager.h"
#include "platform/widgets.h"
#include "settings/setting.h"

namespace sg {
namespace {

using test::GarageFixture;

TEST(UiManager, TrafficChoiceMarksOnlyItsButton)
{
    GarageFixture hub;
    hub.StartHub();
    UiManager& ui = hub.Get<UiManager>();
    ASSERT_EQ(ui.TrafficBtn.size(), 3u);
    // Going from 2 to 0 shows that the earlier mark is cleared: after the second call button 0 has
    // btnImg[1] and the other two btnImg[0].
    for (int choice : {2, 0}) {
        SCOPED_TRACE(choice);
        ui.SetTraffic(choice);
        EXPECT_EQ(hub.store().GetInt(keys::kTSetting), choice);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ui.TrafficBtn[std::size_t(i)]->sprite, ui.btnImg[i == choice ? 1 : 0]) << i;
    }
    // The slider's fraction is cut off, not rounded: 7.9 is stored as 7.
    ui.SetTrafficNum(7.9f);
    EXPECT_EQ(hub.store().GetInt(keys::kTrafficCarsNum), 7);
    // Opened again later, the panel shows what is stored, not the look it was built with.
    hub.store().SetInt(keys::kTSetting, 1);
    ui.StartG();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ui.TrafficBtn[std::size_t(i)]->sprite, ui.btnImg[i == 1 ? 1 : 0]) << i;
    ASSERT_TRUE(ui.TrafficCount);
    EXPECT_EQ(ui.TrafficCount->value(), 7);
    // Setting up the panel must not write a choice of its own over the stored one.
    EXPECT_EQ(hub.store().GetInt(keys::kTSetting), 1);
}

TEST(UiManager, ShopsOpenOneAtATimeAndTheBalanceButtonOpensTheShortagePanel)
{
    GarageFixture hub;
    hub.StartHub();
    UiManager& ui = hub.Get<UiManager>();
    EXPECT_TRUE(ui.MainMenu->ActiveSelf());
    // A call, the panel it must leave open, and whether the car's power display stays visible
    // beside it.
    struct Opening {
        void (UiManager::*open)();
        Ref<GameObject> UiManager::*panel;
        bool power;
    };
    // No Btn_Back comes between the rows, so each call must itself close the panel before it.
    // ScreenShot has to stay last, because the top bar is checked right after the loop.
    const Opening openings[] = {{&UiManager::Btn_CarBuy, &UiManager::CarBuy, true},
                                {&UiManager::OpenTuningShop, &UiManager::TuningShop, true},
                                {&UiManager::OpenAfterMarket, &UiManager::AfterMarket, true},
                                {&UiManager::StartG, &UiManager::StartGame, false},
                                {&UiManager::Btn_CarCustom, &UiManager::CustomShop, false},
                                {&UiManager::OpenScreenShot, &UiManager::ScreenShot, false}};
    const std::vector<GameObject*> panels = {ui.MainMenu, ui.CarBuy, ui.TuningShop, ui.AfterMarket, ui.StartGame, ui.CustomShop, ui.ScreenShot};
    for (const Opening& o : openings) {
        (ui.*o.open)();
        for (GameObject* p : panels) EXPECT_EQ(p->ActiveSelf(), p == ui.*o.panel) << p->name;
        EXPECT_EQ(ui._carPower->ActiveSelf(), o.power) << (ui.*o.panel)->name;
    }
    EXPECT_FALSE(ui.Header->ActiveSelf()) << "screenshot mode hides the top bar";
    ui.Btn_Back();
    EXPECT_TRUE(ui.MainMenu->ActiveSelf());
    EXPECT_TRUE(ui.Header->ActiveSelf());
    ui.Btn_Balance();
    EXPECT_TRUE(hub.Get<Setting>().SettingsPanels[Setting::kShortagePanel]->ActiveSelf());
}

TEST(UiManager, LivesOnAcrossLoadsWithoutReachingIntoTheOldHub)
{
    GarageFixture hub;
    hub.StartHub();
    UiManager* first = &hub.Get<UiManager>();
    first->LoadScene(2);
    EXPECT_TRUE(first->Loading->ActiveSelf());
    EXPECT_EQ(hub.store().GetInt(keys::kInterstitialAd), 1);
    hub.game.Seconds(0.6);
    ASSERT_EQ(hub.game.ActiveScene(), 2);
    // The survivor is still there, with no reference left into the hub that is gone.
    EXPECT_EQ(hub.game.engine.FindObjectOfType<UiManager>(true), first);
    EXPECT_EQ(first->MainMenu, nullptr);
    // References to destroyed widgets read as null, which the two calls below depend on.
    for (const Ref<Image>& button : first->TrafficBtn) EXPECT_EQ(button.get(), nullptr);
    first->Btn_CarBuy();
    first->SetTraffic(1);
    // Lets any work those calls have delayed come due while the hub is gone.
    hub.game.Seconds(1.1);

    // Back in the hub, the new manager takes over and the old one goes.
    hub.game.engine.LoadSceneNow(1);
    // Gives the surplus manager time to be removed. From here on `first` may point to a destroyed
    // object, so the checks go through the list.
    hub.game.Frames(2);
    std::vector<UiManager*> managers;
    hub.game.engine.Persistent().FindObjectsOfType(managers, true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_NE(managers[0]->MainMenu, nullptr);
    EXPECT_TRUE(managers[0]->MainMenu->ActiveSelf());
}

TEST(UiManager, LoadingBarFillsFromTheReportedProgress)
{
    GarageFixture hub;
    hub.StartHub();
    UiManager& ui = hub.Get<UiManager>();
    ui.LoadScene(2);
    hub.game.Frames(2);
    EXPECT_GT(ui.LoadingBar->value(), 0.0f);
    EXPECT_LE(ui.LoadingBar->value(), 1.0f);
    // No time is advanced after this request, and the hub, scene 1, must still be the active
    // scene.
    ui.LoadScene(42);
    EXPECT_EQ(hub.game.ActiveScene(), 1);
}

} // namespace
} // namespace sg
