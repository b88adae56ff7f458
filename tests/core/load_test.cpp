/*
 * Follows the loader from the consent panel to the hub. The fixture combines the real boot scene
 * with a bare hub and a menu scene that has its own loader. Tests seed consent and balances in the
 * store before Start, since the loader acts on them as the scene starts, then advance whole frames
 * and watch the panel, the loading screen and the active scene. The bar is checked both as a plain
 * function and during a running load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "core/keys.h"
#include "core/load.h"
#include "platform/widgets.h"
#include "scenes/scenes.h"

namespace sg {
namespace {

using test::GameFixture;

constexpr int kRaceMenu = 5;

/// The real boot scene, a bare hub to arrive in, and a menu scene (build index 5) that carries a
/// loader of its own.
struct BootFixture : GameFixture {
    BootFixture()
    {
        RegisterBootScene(engine);
        engine.Scenes().Register(Load::kHubScene, "Hub", [](Scene& s) { s.CreateObject("Hub"); });
        engine.Scenes().Register(kRaceMenu, "RaceMenu", [](Scene& s) {
            auto* load = s.CreateObject("Load")->AddComponent<Load>();
            load->_privacyPanel = s.CreateObject("PrivacyPanel");
            load->_privacyPanel->SetActive(false);
            load->Loading = s.CreateObject("Loading");
            // Hidden at first, so that LoadingShown tells whether a load has begun.
            load->Loading->SetActive(false);
            load->LoadingBar = s.CreateObject("LoadingBar", load->Loading)->AddComponent<Slider>();
        });
    }
    void Start(int index = 0)
    {
        engine.LoadSceneNow(index);
        Frames(1);
    }
    // Valid only in a scene that has a loader. The hub has none, so after arriving there the tests
    // ask for the active scene alone.
    Load& load() { return *engine.FindObjectOfType<Load>(); }
    bool PanelShown() { return load()._privacyPanel->ActiveSelf(); }
    bool LoadingShown() { return load().Loading->ActiveSelf(); }
};

TEST(Load, FreshInstallationWaitsAtTheConsentPanel)
{
    BootFixture f;
    f.Start();
    EXPECT_TRUE(f.PanelShown());
    // Balances that were never stored read as 0 and are saved as the text "0".
    EXPECT_EQ(f.store().GetString(keys::kMoneyAtBoot), "0");
    EXPECT_EQ(f.store().GetString(keys::kGemAtBoot), "0");
    // Ten seconds is far beyond the two-second delay, so a load timer running without consent
    // would show up here.
    f.Seconds(10);
    EXPECT_EQ(f.ActiveScene(), 0);
    EXPECT_FALSE(f.LoadingShown());
    EXPECT_EQ(f.store().GetInt(keys::kPrivacy), 0);
}

TEST(Load, SnapshotIsTheDecimalTextOfEachBalanceOnEveryStart)
{
    struct Case { int money, gem; const char* moneyText; const char* gemText; };
    // Covers negative balances and the largest 32-bit int: the text is the plain number, with no
    // clamping.
    const Case cases[] = {{-50, -3, "-50", "-3"}, {7500, 10, "7500", "10"}, {2147483647, 0, "2147483647", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moneyText);
        BootFixture f;
        // An old snapshot is replaced even while consent is still pending.
        f.store().SetString(keys::kMoneyAtBoot, "123");
        f.store().SetInt(keys::kMoney, c.money);
        f.store().SetInt(keys::kGem, c.gem);
        f.Start();
        EXPECT_EQ(f.store().GetString(keys::kMoneyAtBoot), c.moneyText);
        EXPECT_EQ(f.store().GetString(keys::kGemAtBoot), c.gemText);
        EXPECT_EQ(f.store().GetInt(keys::kMoney), c.money);
    }
}

TEST(Load, ConsentGivenEarlierLoadsTheHubTwoSecondsAfterTheStart)
{
    BootFixture f;
    f.store().SetInt(keys::kPrivacy, 1);
    f.Start();
    EXPECT_FALSE(f.PanelShown());
    // Start ran 1 frame and 1.95 s adds 117, which makes 118 of the 120 frames in two seconds. The
    // 6 frames of the next step cross the limit.
    f.Seconds(1.95);
    EXPECT_FALSE(f.LoadingShown());
    f.Seconds(0.1);
    EXPECT_TRUE(f.LoadingShown());
    f.Seconds(0.5);
    EXPECT_EQ(f.ActiveScene(), Load::kHubScene);
}

TEST(Load, AcceptStoresConsentAndLoadsTheHubTwoSecondsAfterThePress)
{
    BootFixture f;
    f.Start();
    // Idle time at the panel must not count towards the delay, which runs from the press.
    f.Seconds(5);
    f.load().AcceptBtn->Click();
    EXPECT_FALSE(f.PanelShown());
    EXPECT_EQ(f.store().GetInt(keys::kPrivacy), 1);
    f.Seconds(1.95);
    EXPECT_FALSE(f.LoadingShown());
    f.Seconds(0.1);
    EXPECT_TRUE(f.LoadingShown());
    f.Seconds(0.5);
    EXPECT_EQ(f.ActiveScene(), Load::kHubScene);
}

TEST(Load, PolicyButtonOpensTheConfiguredAddressAndKeepsThePanel)
{
    BootFixture f;
    f.Start();
    f.load().PolicyBtn->Click();
    f.load().PolicyBtn->Click();
    EXPECT_EQ(f.browser.Opened(),
              (std::vector<std::string>{"https://streetgarage.example/privacy", "https://streetgarage.example/privacy"}));
    EXPECT_TRUE(f.PanelShown());
    // Reading the policy is not consent: even after more than two seconds the boot scene stays.
    f.Seconds(3);
    EXPECT_EQ(f.ActiveScene(), 0);
}

TEST(Load, InAnotherSceneOnlyItsButtonsLoad)
{
    BootFixture f;
    f.store().SetInt(keys::kPrivacy, 1);
    f.Start(kRaceMenu);
    // Consent is stored, but outside the boot scene the loader starts no timer of its own.
    f.Seconds(5);
    ASSERT_EQ(f.ActiveScene(), kRaceMenu);
    EXPECT_FALSE(f.LoadingShown());
    f.load().LoadScene(Load::kHubScene);
    EXPECT_TRUE(f.LoadingShown());
    f.Seconds(0.5);
    EXPECT_EQ(f.ActiveScene(), Load::kHubScene);

    // Without consent the panel appears in this scene too, not just at boot.
    BootFixture pending;
    pending.Start(kRaceMenu);
    EXPECT_TRUE(pending.PanelShown());
}

TEST(Load, BarIsTheProgressOverNinePercentClamped)
{
    struct Case { float progress, bar; };
    // The value is progress / 0.09, held at 1: 0.045 gives 0.5, 0.09 gives 1, and 0.5 would give
    // about 5.6 but stays at 1.
    for (const Case& c : {Case{0, 0}, Case{0.045f, 0.5f}, Case{0.09f, 1}, Case{0.5f, 1}, Case{0.9f, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_NEAR(Load::BarValue(c.progress), c.bar, 1e-6);
    }

    // Driven by a real load: each frame the bar shows the progress reported before it.
    BootFixture f;
    f.engine.Scenes().asyncLoadSeconds = 1.0f; // 0.015 of progress a frame
    f.Start();
    f.load().LoadScene(Load::kHubScene);
    // Gives the test a handle to read progress from. The comparison below holds only if it reports
    // the same progress as the load the loader has just started.
    auto load = f.engine.Scenes().LoadSceneAsync(Load::kHubScene);
    bool sawHalf = false, sawFull = false;
    while (f.ActiveScene() == 0) {
        const float progress = load->Progress();
        Slider* bar = f.load().LoadingBar;
        f.Frames(1);
        // The frame may have switched scenes and taken the bar with it, so the pointer must not be
        // used after that.
        if (f.ActiveScene() != 0) break;
        EXPECT_NEAR(bar->value(), Load::BarValue(progress), 1e-5) << progress;
        // At 0.015 a frame the third step lands on 0.045. The tolerance absorbs float rounding and
        // is far smaller than a step, so no neighbouring frame matches.
        if (std::abs(progress - 0.045f) < 1e-4f) {
            EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
            sawHalf = true;
        }
        if (progress >= 0.09f) {
            EXPECT_FLOAT_EQ(bar->value(), 1.0f);
            sawFull = true;
        }
    }
    // Proves that the loop really passed both points; a load that ended too soon would otherwise
    // pass without checking them.
    EXPECT_TRUE(sawHalf);
    EXPECT_TRUE(sawFull);
}

TEST(Load, UnknownBuildIndexLeavesThePlayerInTheScene)
{
    BootFixture f;
    f.store().SetInt(keys::kPrivacy, 1);
    f.Start(kRaceMenu);
    // Has to exist before the call, because it keeps only lines written during its lifetime.
    test::LogCapture log;
    f.load().LoadScene(42);
    EXPECT_FALSE(f.LoadingShown());
    EXPECT_TRUE(log.Has("42"));
    f.Seconds(1);
    ASSERT_EQ(f.ActiveScene(), kRaceMenu);
    // The refused request must leave nothing behind that blocks a later, valid one.
    f.load().LoadScene(Load::kHubScene);
    f.Seconds(0.5);
    EXPECT_EQ(f.ActiveScene(), Load::kHubScene);
}

} // namespace
} // namespace sg
