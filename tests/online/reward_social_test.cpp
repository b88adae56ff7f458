/*
 * Tests the two link buttons of RewardSocial in a running hub scene: which address a press hands
 * to the browser, what it marks in the store and whether the money label is redrawn. The service's
 * answer, a list parted by semicolons, becomes Items once the request has settled. A press takes
 * its link from the Items held at that moment, so the tests differ mainly in what has been loaded
 * before it.
 */
#include "online/reward_social.h"

#include <gtest/gtest.h>

#include "core/wallet.h"
#include "online/hub_fixture.h"

namespace sg {
namespace {

using test::HubFixture;
using Links = std::vector<std::string>;

/// The money label shows the wallet's cache, so a changed cache shows whether the display was refreshed.
bool DisplayRefreshedAfter(HubFixture& f, void (RewardSocial::*press)())
{
    Wallet& wallet = f.Find<Wallet>();
    // Writing the field directly leaves the label stale, so it can read 4321 only if the press
    // redraws it.
    wallet._money = 4321;
    (f.Find<RewardSocial>().*press)();
    return wallet.MoneyTxt->text == "4321";
}

TEST(RewardSocial, ThreeLinksOpenTheFirstTwoAndMarkEachButtonOnce)
{
    HubFixture f;
    f.answers.Write("links.txt", "https://a.test/tel;https://a.test/insta;https://a.test/third");
    f.Open();
    auto& social = f.Find<RewardSocial>();
    EXPECT_EQ(social.Items, (Links{"https://a.test/tel", "https://a.test/insta", "https://a.test/third"}));

    f.Click("TelBtn");
    f.Click("TelBtn");
    f.Click("InstaBtn");
    EXPECT_EQ(f.browser.Opened(), (Links{"https://a.test/tel", "https://a.test/tel", "https://a.test/insta"}));
    // Two presses opened the link twice, yet the mark is 1: it is set, not counted up.
    EXPECT_EQ(f.store().GetInt(keys::kTel), 1);
    EXPECT_EQ(f.store().GetInt(keys::kInsta), 1);
    EXPECT_TRUE(DisplayRefreshedAfter(f, &RewardSocial::Btn_Tel));
}

TEST(RewardSocial, WithoutASecondLinkTheSecondButtonOpensNothingButIsMarked)
{
    HubFixture f;
    f.answers.Write("links.txt", "https://a.test/only");
    f.Open();
    // Items holds one entry here, so there is no second link; the press still sets the mark but
    // skips the redraw.
    EXPECT_FALSE(DisplayRefreshedAfter(f, &RewardSocial::Btn_insta));
    EXPECT_TRUE(f.browser.Opened().empty());
    EXPECT_EQ(f.store().GetInt(keys::kInsta), 1);
}

TEST(RewardSocial, BeforeTheLinksArriveNothingOpens)
{
    HubFixture f;
    f.Load();
    f.Frames(1); // started, the links still on their way
    EXPECT_FALSE(DisplayRefreshedAfter(f, &RewardSocial::Btn_Tel));
    EXPECT_TRUE(f.browser.Opened().empty());
    EXPECT_EQ(f.store().GetInt(keys::kTel), 1);
    f.Settle();
}

TEST(RewardSocial, AFailedRequestLeavesOneEmptyLinkWhichTheBrowserRefuses)
{
    HubFixture f;
    f.service.Stop();
    f.Open();
    // A failed request ends as an empty text, and splitting that gives one empty piece rather than
    // none.
    EXPECT_EQ(f.Find<RewardSocial>().Items, Links{""});
    test::LogCapture log;
    EXPECT_TRUE(DisplayRefreshedAfter(f, &RewardSocial::Btn_Tel)) << "the empty link exists, so it was handed over";
    EXPECT_TRUE(f.browser.Opened().empty());
    EXPECT_TRUE(log.Has("[browser] refused to open \"\""));
}

TEST(RewardSocial, LinksOtherThanWebAddressesAreNeverOpened)
{
    HubFixture f;
    f.answers.Write("links.txt", "intent://pay.test/x;file:///etc/passwd");
    f.Open();
    test::LogCapture log;
    f.Click("TelBtn");
    f.Click("InstaBtn");
    EXPECT_TRUE(f.browser.Opened().empty());
    EXPECT_TRUE(log.Has("refused to open \"intent://pay.test/x\""));
    EXPECT_TRUE(log.Has("refused to open \"file:///etc/passwd\""));
}

TEST(RewardSocial, TelAsksAgainButOpensTheListHeldAtThePress)
{
    HubFixture f;
    f.answers.Write("links.txt", "https://old.test/tel;https://old.test/insta");
    f.Open();
    f.answers.Write("links.txt", "https://new.test/tel;https://new.test/insta");
    auto& social = f.Find<RewardSocial>();
    social.Tel();
    social.Insta();
    EXPECT_EQ(f.browser.Opened(), (Links{"https://old.test/tel", "https://old.test/insta"}));
    // The request made by Tel is answered only here, so the new list serves the next press and not
    // the two before.
    f.Settle();
    social.Tel();
    EXPECT_EQ(f.browser.Opened().back(), "https://new.test/tel");
    EXPECT_EQ(f.store().GetInt(keys::kTel), 0) << "only the marked buttons record a use";
}

} // namespace
} // namespace sg
