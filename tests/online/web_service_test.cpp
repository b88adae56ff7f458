/*
 * Tests the text helpers behind the web requests and then the requests the hub scene makes at its
 * start. The helpers are checked with tables of inputs and results. The scene tests set the
 * service's answers first, load the scene, let the requests settle and then look at the update
 * panel, the stored advert values or the recorded requests. The order matters, because the answers
 * are fetched at the start and a later change shows only after another Open.
 */
#include "online/web_service.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "backends/headless/fake_http.h"
#include "online/get_data.h"
#include "online/system_message.h"
#include "online/hub_fixture.h"

namespace sg {
namespace {

using test::HubFixture;
using Pieces = std::vector<std::string>;

TEST(WebService, SplitAtKeepsEveryPieceEmptyOnesIncluded)
{
    // There is one piece more than there are separators: "a;;b;" has three and gives four, the
    // second and the last of them empty.
    const std::pair<const char*, Pieces> kCases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a;b;c", {"a", "b", "c"}},
        {";", {"", ""}},
        {"a;;b;", {"a", "", "b", ""}},
    };
    for (const auto& [text, pieces] : kCases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SplitAt(text, ';'), pieces);
    }
}

TEST(WebService, RowsAreReadOnlyWhenTheirEndFollows)
{
    // A separator ends a row instead of parting two, so text after the last one is dropped: "a:b"
    // gives only "a", while "a::" gives "a" and an empty row.
    const std::pair<const char*, Pieces> kCases[] = {
        {"", {}},
        {"a:b:", {"a", "b"}},
        {"a:b", {"a"}},
        {"a", {}},
        {":", {""}},
        {"a::", {"a", ""}},
    };
    for (const auto& [text, rows] : kCases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RowsEndedBy(text, ':'), rows);
    }
}

TEST(WebService, IntegersAllowBlanksAroundAndOneSign)
{
    // The whole 32-bit range is accepted, and 2147483648, one past its top, gives no value instead
    // of wrapping. The lowest number is written as a subtraction because 2147483648 does not fit
    // an int before the minus is applied.
    const std::pair<const char*, std::optional<std::int32_t>> kCases[] = {
        {"12", 12},          {" 12\n", 12},       {"\t+7 ", 7},        {"-5", -5},          {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},  {" \n", std::nullopt}, {"v12", std::nullopt}, {"12a", std::nullopt},
        {"1 2", std::nullopt}, {"1.0", std::nullopt}, {"0x10", std::nullopt}, {"+-1", std::nullopt},
        {"--1", std::nullopt}, {"- 1", std::nullopt}, {"2147483648", std::nullopt},
    };
    for (const auto& [text, value] : kCases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseInteger(text), value);
    }
}

TEST(WebService, TheBaseAddressIsAnHttpsOrigin)
{
    // A port is kept and a lone closing slash is dropped; another scheme, a missing host, a path,
    // a user name or a query gives an empty origin.
    const std::pair<const char*, const char*> kCases[] = {
        {"https://service.test", "https://service.test"},
        {"https://127.0.0.1:8443/", "https://127.0.0.1:8443"},
        {"http://service.test", ""},
        {"https://", ""},
        {"https://service.test/api", ""},
        {"https://user@service.test", ""},
        {"https://service.test?x=1", ""},
        {"ftp://service.test", ""},
        {"", ""},
    };
    for (const auto& [address, origin] : kCases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(HttpsOrigin(address), origin);
    }
}

TEST(WebService, EachComponentAsksInItsOrderAtStartWithPathsLetterForLetter)
{
    // The fake client records the order in which the requests are made.
    test::GameFixture f;
    FakeHttp http;
    // The fake client has to be in place before the scene loads, since the components ask as they
    // start.
    f.engine.services.http = &http;
    f.engine.AddFrameHook([&http](float) { http.Poll(); });
    f.engine.resources.RegisterText(std::string(service::kServiceUrlOverride), "https://service.test");
    RegisterHubScene(f.engine);
    f.engine.LoadSceneNow(1);
    f.Frames(1);

    std::vector<std::string> urls;
    for (const auto& r : http.Requests()) urls.push_back(r.method + " " + r.url);
    // Gives the position of a path in the recorded order. A path that was not requested gives
    // urls.size(), which is larger than the position of one that was.
    auto at = [&urls](const char* path) {
        return std::find(urls.begin(), urls.end(), std::string("GET https://service.test") + path) - urls.begin();
    };
    EXPECT_EQ(urls.size(), 7u);
    EXPECT_LT(at("/rvl-db/interstital.php"), at("/rvl-db/RewardAd.php"));
    EXPECT_LT(at("/rvl-db/RewardAd.php"), at("/rvl-db/version.php"));
    EXPECT_LT(at("/News/News.php"), at("/Date.php"));
    // Being below the size proves that the path was requested; for /Date.php this also backs the
    // comparison above, where a missing path would rank last.
    for (const char* path : {"/rvl-db/to.php", "/rvl-social-Club/rv-sc.php", "/Date.php"})
        EXPECT_LT(at(path), std::ptrdiff_t(urls.size())) << path;
}

// One answer of the service set against one build: the panel is to show only if the body is a
// number above version.
struct VersionCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* body; // nullptr: the service has no answer (404, empty body)
    int version;
    bool shown;
};

class SystemMessageVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SystemMessageVersion, ShowsTheUpdatePanelOnlyForANewerVersion)
{
    const VersionCase& c = GetParam();
    HubFixture f;
    if (c.body) f.answers.Write("version.txt", c.body);
    f.Load();
    auto& message = f.Find<SystemMessage>();
    // Set after Load, when the component exists, and before Settle, when the answer is compared
    // with it.
    message._version = c.version;
    ASSERT_NE(message._updatePnl, nullptr);
    EXPECT_FALSE(message._updatePnl->ActiveSelf());
    f.Settle();
    EXPECT_EQ(message._updatePnl->ActiveSelf(), c.shown);
}

// With build 11, "12" and " 12\n" both read as 12 and show the panel, while "v12" is no number and
// shows nothing; with build 12 or 13 the same "12" is not newer.
INSTANTIATE_TEST_SUITE_P(Online, SystemMessageVersion, ::testing::Values(
    VersionCase{"OlderBuild", "12", 11, true},
    VersionCase{"SameBuild", "12", 12, false},
    VersionCase{"NewerBuild", "12", 13, false},
    VersionCase{"BlanksAndLineBreak", " 12\n", 11, true},
    VersionCase{"LeadingLetter", "v12", 11, false},
    VersionCase{"NoAnswer", nullptr, 11, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemMessage, StoresTheAdvertUnitsExactlyAsReceivedAndTheSwitchWhenItIsANumber)
{
    HubFixture f;
    f.answers.Write("interstitial_unit.txt", "unit-1 \n");
    f.answers.Write("reward_unit.txt", "reward-7");
    f.answers.Write("ad_switch.txt", " 3\n");
    f.Open();
    EXPECT_EQ(f.store().GetString(keys::kInterstitialAdUnit), "unit-1 \n");
    EXPECT_EQ(f.store().GetString(keys::kRewardAdUnit), "reward-7");
    EXPECT_EQ(f.store().GetInt(keys::kTapsell), 3);

    // The next start: the interstitial's answer is empty now and the switch is no number.
    f.answers.Remove("interstitial_unit.txt");
    f.answers.Write("ad_switch.txt", "on");
    // Opens again on the same store, so a value that is not written this time keeps what the first
    // start left: the switch stays 3.
    f.Open();
    EXPECT_EQ(f.store().GetString(keys::kInterstitialAdUnit), "") << "an empty answer overwrites the unit";
    EXPECT_EQ(f.store().GetString(keys::kRewardAdUnit), "reward-7");
    EXPECT_EQ(f.store().GetInt(keys::kTapsell), 3) << "a switch that is no number stores nothing";
}

TEST(SystemMessage, AServiceThatIsDownStoresEmptyUnitsAndShowsNothing)
{
    HubFixture f;
    // Values from an earlier start. The failed requests end as empty texts, which replace the unit
    // "old" but are no number, so the 5 stays.
    f.store().SetInt(keys::kTapsell, 5);
    f.store().SetString(keys::kRewardAdUnit, "old");
    f.service.Stop();
    // Created before Open, because the failures are logged while the scene opens.
    test::LogCapture log;
    f.Open();
    EXPECT_EQ(f.store().GetString(keys::kRewardAdUnit), "");
    EXPECT_EQ(f.store().GetString(keys::kInterstitialAdUnit), "");
    EXPECT_EQ(f.store().GetInt(keys::kTapsell), 5);
    EXPECT_FALSE(f.Find<SystemMessage>()._updatePnl->ActiveSelf());
    EXPECT_TRUE(log.Has("[http] GET " + f.Url("/rvl-db/version.php") + " failed"));
}

TEST(SystemMessage, RequestsCarryNoQueryCookiesOrCredentials)
{
    HubFixture f;
    f.Open();
    const auto hits = f.service.Hits();
    EXPECT_EQ(hits.size(), 7u);
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.target);
        EXPECT_EQ(hit.method, "GET");
        EXPECT_EQ(hit.target.find('?'), std::string::npos);
        for (const auto& [name, value] : hit.headers) {
            EXPECT_NE(name, "cookie");
            EXPECT_NE(name, "authorization");
        }
    }
}

TEST(SystemMessage, TheUpdatePanelCanBeClosed)
{
    HubFixture f;
    // Must be above the build's own version, or the panel never shows and the assertion below ends
    // the test.
    f.answers.Write("version.txt", "99");
    f.Open();
    GameObject* panel = f.Find<SystemMessage>()._updatePnl;
    ASSERT_TRUE(panel->ActiveSelf());
    f.Click("UpdateLaterBtn");
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace
} // namespace sg
