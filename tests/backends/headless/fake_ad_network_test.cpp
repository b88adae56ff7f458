/*
 * Drives the fake advert network by hand and checks when its events reach the listeners. Loading
 * is asked for first and takes effect at a later Poll, so the tests look at the state both before
 * and after polling. Listeners hear of adverts through the events they subscribe to, and may be
 * removed while one is being delivered.
 */
#include "backends/headless/fake_ad_network.h"

#include <gtest/gtest.h>

#include <vector>

namespace sg {
namespace {

constexpr const char* kPlacement = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";

TEST(FakeAdNetwork, AutoPlayLoadsAndRewardsOnLaterPolls)
{
    FakeAdNetwork ads;
    ads.SetAutoPlay(true);
    AdListener listener;
    std::vector<std::string> events;
    listener.RewardedLoaded().Subscribe([&](const std::string& p) { events.push_back("loaded " + p); });
    listener.RewardedShown().Subscribe([&](const std::string&) { events.push_back("shown"); });
    listener.RewardedClosed().Subscribe([&](const RewardResult& r) { events.push_back(r.rewarded ? "closed rewarded" : "closed"); });
    ads.AddListener(listener);

    ads.PrepareRewarded(kPlacement);
    EXPECT_FALSE(ads.IsLoaded(kPlacement)) << "loading takes until the next frame";
    ads.Poll();
    ASSERT_TRUE(ads.IsLoaded(kPlacement));

    ads.Show(kPlacement);
    EXPECT_FALSE(ads.IsLoaded(kPlacement)) << "a shown advert is used up";
    // One poll is enough to finish the advert: by its end the listener has heard it shown and then
    // closed with the reward.
    ads.Poll();
    EXPECT_EQ(events, (std::vector<std::string>{std::string("loaded ") + kPlacement, "shown", "closed rewarded"}));
    EXPECT_EQ(ads.Shows().size(), 1u);
}

TEST(FakeAdNetwork, ListenerRemovedInItsHandlerHearsNothingMore)
{
    FakeAdNetwork ads;
    AdListener first, second;
    int firstCalls = 0, secondCalls = 0;
    first.InterstitialClosed().Subscribe([&](const std::string&) {
        ++firstCalls;
        // The second listener is still registered when delivery starts, so the network must notice
        // the removal midway. The order of the AddListener calls matters, as the first must be
        // served before the second.
        ads.RemoveListener(second);
    });
    second.InterstitialClosed().Subscribe([&](const std::string&) { ++secondCalls; });
    ads.AddListener(first);
    ads.AddListener(second);

    ads.FinishInterstitial(kPlacement);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

TEST(FakeAdNetwork, NativeAdvertLoadsItsContentAtPoll)
{
    FakeAdNetwork ads;
    auto icon = std::make_shared<Picture>(Picture{1, 1, {1, 2, 3, 255}});
    // In order: headline, text, call to action, icon and main image, the last left out here.
    ads.SetNativeContent(kPlacement, {"Headline", "Text", "Install", icon, nullptr});
    auto native = ads.CreateNativeAd(kPlacement);
    int loaded = 0;
    native->Loaded().Subscribe([&] { ++loaded; });
    ads.Poll();
    EXPECT_EQ(loaded, 0) << "nothing loads before Load() is asked for";

    native->Load();
    ads.Poll();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(native->IsLoaded());
    EXPECT_EQ(native->CallToAction(), "Install");
    // Compares pointers, so the advert must hand back the same picture object and not an equal
    // copy.
    EXPECT_EQ(native->Icon(), icon);
    EXPECT_EQ(native->MainImage(), nullptr);
}

} // namespace
} // namespace sg
