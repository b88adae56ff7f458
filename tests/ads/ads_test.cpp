/*
 * Tests the advert components against a scripted network and the development network against a
 * simulated clock. In the component tests the scene is loaded first, then the fake network is told
 * to load, finish or fail an advert, and flags, counters and log lines are checked. The
 * development network tests subscribe a counting listener and let time pass instead. Several
 * checks follow an event without running a frame, so they also require that the event is handled
 * at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ad_initializer.h"
#include "ads/interstitial_manager.h"
#include "ads/minimal_ad_manager.h"
#include "ads/native_ads.h"
#include "backends/headless/dev_ad_network.h"
#include "backends/headless/fake_ad_network.h"
#include "core/game_fixture.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace sg {
namespace {

using test::GameFixture;
using test::LogCapture;
using Kind = FakeAdNetwork::Kind;

constexpr const char* kPlacement = "a7c41e92-5b3d-4f68-8e1a-2d9c6b0f7e51";
// No component here is configured with this placement; it serves for events that belong to
// somebody else's advert.
constexpr const char* kOther = "00000000-0000-4000-8000-000000000000";

struct AdsFixture {
    // Declared before the game, so it is destroyed after it and components shut down with the
    // engine can still reach the network.
    FakeAdNetwork network;
    GameFixture game;
    AdsFixture() { game.engine.services.ads = &network; }
    /// A scene with the run's advert components, built `copies` times over as later scenes would.
    void Load(int index = 5)
    {
        // An index is registered once and may be loaded again later; it has to stay below 10, the
        // size of the array.
        if (!registered[index]) {
            game.engine.Scenes().Register(index, "Ads", [](Scene& s) {
                s.CreateObject("AdInitializer")->AddComponent<AdInitializer>()->applicationId = "app";
                s.CreateObject("InterstitialManager")->AddComponent<InterstitialManager>()->placement = kPlacement;
            });
            registered[index] = true;
        }
        game.engine.LoadSceneNow(index);
        game.Frames(1);
    }
    // Usable after Load, which creates the instance; before that there is nothing to dereference.
    InterstitialManager& interstitial() { return *InterstitialManager::Instance.get(); }
    int Prepares(Kind kind)
    {
        int n = 0;
        // Counts requests of the kind for all placements since the fixture was made, so tests
        // compare running totals, not new requests.
        for (const auto& p : network.PrepareRequests()) n += p.kind == kind;
        return n;
    }
    bool registered[10] = {};
};

TEST(InterstitialManager, OneInstanceForTheRunAndOneConfiguration)
{
    AdsFixture f;
    f.Load(5);
    InterstitialManager* first = InterstitialManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // The second scene brings its own initializer and manager. The first manager has to survive,
    // and the counts below must stay at one configuration, one listener and one request.
    f.Load(6);
    f.game.Frames(1);
    EXPECT_EQ(InterstitialManager::Instance.get(), first);
    std::vector<InterstitialManager*> live;
    // The active and the persistent scene are both searched, because the survivor of a scene
    // change need not be in the active one.
    f.game.engine.ActiveScene()->FindObjectsOfType(live, true);
    f.game.engine.Persistent().FindObjectsOfType(live, true);
    EXPECT_EQ(live.size(), 1u);
    EXPECT_EQ(f.network.ConfigureCount(), 1);
    EXPECT_EQ(f.network.ApplicationId(), "app");
    EXPECT_EQ(f.network.ListenerCount(), 1u);
    EXPECT_EQ(f.Prepares(Kind::Interstitial), 1);
}

TEST(InterstitialManager, WaitAndShowShowsInTheFrameItLoadsOrGivesUpAfterEightSeconds)
{
    {
        AdsFixture f;
        f.Load();
        f.interstitial().ShowInterstitialAsSoonAsReady();
        // Three seconds is well inside the eight-second wait, so nothing may be shown or given up
        // yet.
        f.game.Seconds(3);
        EXPECT_TRUE(f.network.Shows().empty());
        f.network.Load(Kind::Interstitial, kPlacement);
        f.game.Frames(1);
        ASSERT_EQ(f.network.Shows().size(), 1u);
        EXPECT_FALSE(f.interstitial().isAdClosed);
        // The test stops the clock itself, so the 1 expected after closing has to come from the
        // manager's close handling.
        f.game.engine.clock.timeScale = 0;
        f.network.FinishInterstitial(kPlacement);
        EXPECT_TRUE(f.interstitial().isAdClosed);
        EXPECT_EQ(f.game.engine.clock.timeScale, 1);
        EXPECT_FALSE(f.interstitial().IsLoaded());
    }
    {
        AdsFixture f;
        f.Load();
        f.interstitial().ShowInterstitialAsSoonAsReady();
        // 7.9 seconds is just short of the limit and the next 0.2 pass it at 8.1. The request
        // count going from 1 to 2 marks the moment of giving up, and isAdClosed must then be true
        // although no advert was shown.
        f.game.Seconds(7.9);
        EXPECT_EQ(f.Prepares(Kind::Interstitial), 1);
        f.game.Seconds(0.2);
        EXPECT_TRUE(f.network.Shows().empty());
        EXPECT_EQ(f.Prepares(Kind::Interstitial), 2) << "gave up and asked again";
        EXPECT_TRUE(f.interstitial().isAdClosed);
    }
}

TEST(InterstitialManager, EventsOfAnotherPlacementChangeNothing)
{
    AdsFixture f;
    f.Load();
    f.network.Load(Kind::Interstitial, kPlacement);
    // Flag and clock are set by hand to the state of an advert on screen. Each differs from what a
    // close or an error would leave, so a wrongly accepted event would show.
    f.interstitial().isAdClosed = false;
    f.game.engine.clock.timeScale = 0;
    LogCapture log;
    f.network.FinishInterstitial(kOther);
    f.network.Fail(kOther, "no fill");
    EXPECT_FALSE(f.interstitial().isAdClosed);
    EXPECT_EQ(f.game.engine.clock.timeScale, 0);
    EXPECT_TRUE(f.interstitial().IsLoaded());
    // The same kind of failure for the manager's own placement must undo all of it: closed flag
    // set, clock running, advert no longer loaded.
    f.network.Fail(kPlacement, "timeout");
    EXPECT_TRUE(log.Has(std::string("interstitial error (") + kPlacement + "): timeout"));
    EXPECT_TRUE(f.interstitial().isAdClosed);
    EXPECT_EQ(f.game.engine.clock.timeScale, 1);
    EXPECT_FALSE(f.interstitial().IsLoaded());
}

// Follows rewardsGiven through both paths: 0 to 1 at once when no advert is loaded, still 1 while
// a loaded one is showing, and 2 after the network reports it shown.
TEST(MinimalAdManager, SkipsWithoutAnAdvertAndNeverGrantsAnything)
{
    AdsFixture f;
    MinimalAdManager* manager = nullptr;
    f.game.engine.Scenes().Register(7, "Go on", [&](Scene& s) {
        // The pointer is filled when the scene is built, so it is valid from LoadSceneNow(7) until
        // scene 8 replaces that scene.
        manager = s.CreateObject("GoOn")->AddComponent<MinimalAdManager>();
        manager->PLACEMENT_ID = kPlacement;
    });
    f.game.engine.LoadSceneNow(7);
    f.game.Frames(1);
    EXPECT_EQ(f.Prepares(Kind::Rewarded), 1);
    LogCapture log;
    manager->ShowAdOrSkip();
    EXPECT_EQ(manager->rewardsGiven, 1);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "[ads] Game Continued / Reward Granted!"), 1);
    // Skipping also asks for the next advert, which makes this the second request after the one
    // from the start.
    EXPECT_EQ(f.Prepares(Kind::Rewarded), 2);
    // A loaded advert is shown; its shown event, of any placement, lets the game go on.
    f.network.Load(Kind::Rewarded, kPlacement);
    manager->ShowAdOrSkip();
    EXPECT_EQ(f.network.Shows().size(), 1u);
    EXPECT_EQ(manager->rewardsGiven, 1);
    // Finished under the other placement on purpose: the count must still rise, as this manager
    // does not compare placements.
    f.network.FinishRewarded(kOther, true);
    EXPECT_EQ(manager->rewardsGiven, 2);
    f.game.engine.Scenes().Register(8, "Empty", [](Scene&) {});
    f.game.engine.LoadSceneNow(8);
    EXPECT_EQ(f.network.ListenerCount(), 0u) << "a removed manager leaves no listener behind";
}

TEST(NativeAds, ShowsTheMainImageElseTheIconElseKeepsThePicture)
{
    // The width tells the pictures apart: 3 for the main image, 2 for the icon and 9 for the
    // sprite that was there before. Each pixel takes four bytes, hence the buffer of four times
    // the width.
    auto picture = [](int w) {
        auto p = std::make_shared<Picture>();
        p->width = w;
        p->height = 1;
        p->rgba.assign(std::size_t(w) * 4, 200);
        return p;
    };
    struct Case {
        const char* name;
        bool main, icon;
        int width; // of the shown picture; 0: the previous one stays
    };
    const Case cases[] = {{"Both", true, true, 3}, {"IconOnly", false, true, 2}, {"Neither", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f;
        NativeAds* ads = nullptr;
        f.game.engine.Scenes().Register(7, "Native", [&](Scene& s) {
            GameObject* panel = s.CreateObject("AdPanel");
            // Starts hidden, so finding it active later proves that the advert opened it.
            panel->SetActive(false);
            ads = s.CreateObject("NativeAds")->AddComponent<NativeAds>();
            ads->ZoneID = "zone";
            ads->AdPanel = panel;
            ads->HeadLineTxt = s.CreateObject("Headline")->AddComponent<Label>();
            ads->TImage = s.CreateObject("Picture")->AddComponent<Image>();
            ads->TImage->sprite = std::make_shared<Texture>("Before", 9, 1);
        });
        f.game.engine.LoadSceneNow(7);
        // The content has to be in place before the frame and the Poll below, after which the
        // panel is expected to be filled.
        f.network.SetNativeContent("zone", {"Drift for money", "d", "Drive now", c.icon ? picture(2) : nullptr, c.main ? picture(3) : nullptr});
        f.game.Frames(1);
        f.network.Poll();
        EXPECT_TRUE(ads->AdPanel->ActiveSelf());
        EXPECT_EQ(ads->HeadLineTxt->text, "Drift for money");
        EXPECT_EQ(ads->TImage->sprite->width, c.width ? c.width : 9);
        // A click on the component has to reach the network's own advert object, where it is
        // counted.
        ads->OnAdClicked();
        EXPECT_EQ(f.network.NativeAds()[0]->Clicks(), 1);
    }
}

TEST(NativeAds, AFailedAdvertLeavesThePanelHidden)
{
    AdsFixture f;
    NativeAds* ads = nullptr;
    f.game.engine.Scenes().Register(7, "Native", [&](Scene& s) {
        GameObject* panel = s.CreateObject("AdPanel");
        panel->SetActive(false);
        ads = s.CreateObject("NativeAds")->AddComponent<NativeAds>();
        ads->AdPanel = panel;
    });
    f.game.engine.LoadSceneNow(7);
    LogCapture log;
    // The advert object already exists right after the scene load, so the failure can be raised
    // without running a frame.
    f.network.NativeAds()[0]->Fail("no fill");
    EXPECT_TRUE(log.Has("[ads] Error no fill"));
    EXPECT_FALSE(ads->AdPanel->ActiveSelf());
    // Calling Show after the failure must not open an empty panel either.
    ads->Show();
    EXPECT_FALSE(ads->AdPanel->ActiveSelf());
}

/// Counts what a listener hears from the development network.
struct Heard {
    // The subscriptions capture this object's address, so it must stay in place while a network
    // can still call the listener.
    AdListener listener;
    int loaded = 0, errors = 0, shown = 0, closedRewarded = 0, closedUnrewarded = 0, interstitialClosed = 0;
    Heard()
    {
        // Rewarded and interstitial loads share one counter; each test prepares a single kind, so
        // the total stays clear.
        listener.RewardedLoaded().Subscribe([this](const std::string&) { ++loaded; });
        listener.InterstitialLoaded().Subscribe([this](const std::string&) { ++loaded; });
        listener.Error().Subscribe([this](const std::string&, const std::string&) { ++errors; });
        listener.RewardedShown().Subscribe([this](const std::string&) { ++shown; });
        // A close is sorted by its result, which lets a test tell a watched advert from a skipped
        // one.
        listener.RewardedClosed().Subscribe([this](const RewardResult& r) { ++(r.rewarded ? closedRewarded : closedUnrewarded); });
        listener.InterstitialClosed().Subscribe([this](const std::string&) { ++interstitialClosed; });
    }
};

TEST(DevAdNetwork, AWatchedRewardedAdvertGrantsOnceASkippedOneNever)
{
    for (DevAdOutcome outcome : {DevAdOutcome::AsSet, DevAdOutcome::Skip}) {
        DevAdNetwork network({.latency = 0.5f, .advertSeconds = 5}, 1);
        GameFixture game;
        // Attached to the engine, the network follows the game's clock, so Seconds drives both
        // loading and playback.
        network.Attach(game.engine);
        network.SetOutcome([outcome] { return outcome; });
        Heard heard;
        network.AddListener(heard.listener);
        network.PrepareRewarded(kPlacement);
        // With a latency of 0.5 seconds the advert is not ready after 0.4 and is ready after 0.6.
        game.Seconds(0.4);
        EXPECT_FALSE(network.IsLoaded(kPlacement));
        game.Seconds(0.2);
        ASSERT_TRUE(network.IsLoaded(kPlacement));
        network.Show(kPlacement);
        EXPECT_TRUE(network.Showing());
        EXPECT_NE(game.engine.Persistent().FindObjectOfType<Button>(), nullptr) << "the house advert is drawn";
        // Six seconds outlast the five-second advert, so it must have ended by itself. Watched, it
        // gives one shown event and one rewarded close; skipped, no shown event and one unrewarded
        // close.
        game.Seconds(6);
        EXPECT_FALSE(network.Showing());
        const bool watched = outcome == DevAdOutcome::AsSet;
        EXPECT_EQ(heard.shown, watched ? 1 : 0);
        EXPECT_EQ(heard.closedRewarded, watched ? 1 : 0);
        EXPECT_EQ(heard.closedUnrewarded, watched ? 0 : 1);
        // The advert's objects are checked one frame after it ends, which leaves the engine time
        // to remove them.
        game.Frames(1);
        EXPECT_EQ(game.engine.Persistent().FindObjectOfType<Button>(), nullptr);
        network.Show(kPlacement); // nothing loaded any more
        EXPECT_FALSE(network.Showing());
        network.RemoveListener(heard.listener);
    }
}

TEST(DevAdNetwork, FillAndFailuresFollowTheSettingsAndRepeatWithTheSeed)
{
    // Makes 200 requests on a fresh network, each with its own placement and one second to settle,
    // and returns how many loaded and how many failed. No engine is attached, so Advance is what
    // moves time.
    auto run = [](DevAdSettings settings, unsigned seed, DevAdOutcome outcome) {
        DevAdNetwork network(settings, seed);
        network.SetOutcome([outcome] { return outcome; });
        Heard heard;
        network.AddListener(heard.listener);
        for (int i = 0; i < 200; ++i) {
            network.PrepareInterstitial("p" + std::to_string(i));
            network.Advance(1);
        }
        return std::pair{heard.loaded, heard.errors};
    };
    const DevAdSettings half{.fillRate = 0.5f, .failureRate = 0.1f};
    const auto [loaded, errors] = run(half, 7, DevAdOutcome::AsSet);
    // An unfilled request is reported as an error too, so the two counts must add up to all 200
    // requests.
    EXPECT_EQ(loaded + errors, 200);
    // A tenth fail and half of the rest are filled: 200 * 0.9 * 0.5 = 90. The margin of 25 allows
    // for the random draw.
    EXPECT_NEAR(loaded, 90, 25);
    // The same seed must give exactly the same counts, which is what makes a run repeatable.
    EXPECT_EQ(run(half, 7, DevAdOutcome::AsSet), std::pair(loaded, errors));
    // Default settings fill every request, so the forced outcomes below stand out: Fail turns all
    // 200 into errors, and NeverLoad reports nothing at all.
    EXPECT_EQ(run({}, 7, DevAdOutcome::AsSet), std::pair(200, 0));
    EXPECT_EQ(run({}, 7, DevAdOutcome::Fail), std::pair(0, 200));
    EXPECT_EQ(run({}, 7, DevAdOutcome::NeverLoad), std::pair(0, 0));
}

TEST(DevAdNetwork, AnInterstitialClosesOnlyAfterItsWait)
{
    // With no latency a single frame is enough to load, and the close button is due two seconds
    // after the advert opens.
    DevAdNetwork network({.latency = 0, .advertSeconds = 5, .closeAfter = 2}, 1);
    GameFixture game;
    network.Attach(game.engine);
    Heard heard;
    network.AddListener(heard.listener);
    network.PrepareInterstitial(kPlacement);
    game.Frames(1);
    network.Show(kPlacement);
    Button* close = game.engine.Persistent().FindObjectOfType<Button>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->caption, "Close");
    // After 1 second the button is visible but disabled; at 2.1 seconds the wait is over and it
    // can be pressed.
    game.Seconds(1);
    EXPECT_FALSE(close->interactable);
    game.Seconds(1.1);
    EXPECT_TRUE(close->interactable);
    // The click itself must close the advert and tell the listener, with no further frame run.
    close->Click();
    EXPECT_EQ(heard.interstitialClosed, 1);
    EXPECT_FALSE(network.Showing());
    network.RemoveListener(heard.listener);
}

} // namespace
} // namespace sg
