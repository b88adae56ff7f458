/*
 * Tests the wallet, the price display and the shortage panel, mostly in a small shop scene and
 * once in the real hub. The wallet keeps cached balances beside those in the store, and many
 * checks are about which of the two an operation uses: a property write saves both caches, while
 * charges and pay-outs keep the other balance as stored. Balances are seeded before Open, because
 * the caches are filled at the scene start. A change made to the store afterwards stands for
 * another component's write.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/keys.h"
#include "core/text_price.h"
#include "core/wallet.h"
#include "core/game_fixture.h"
#include "platform/widgets.h"
#include "scenes/scenes.h"
#include "settings/setting.h"

namespace sg {
namespace {

using test::GameFixture;
using test::LogCapture;

constexpr int kShop = 3;

/// A scene with what a shop needs: the wallet and price display on "PriceShow", and a settings
/// menu of nine panels.
struct WalletFixture : GameFixture {
    WalletFixture()
    {
        engine.Scenes().Register(kShop, "Shop", [](Scene& s) {
            GameObject* show = s.CreateObject("PriceShow");
            show->tag = "PriceShow";
            // The wallet and the price display share one tagged object, as the hub test also
            // expects of the real scene.
            auto* wallet = show->AddComponent<Wallet>();
            wallet->MoneyTxt = s.CreateObject("MoneyTxt", show)->AddComponent<Label>();
            wallet->GemTxt = s.CreateObject("GemTxt", show)->AddComponent<Label>();
            auto* price = show->AddComponent<TextPrice>();
            price->Player = show->AddComponent<AudioSource>();
            // The audio double records clip names, so the names given here are the ones the sound
            // test expects.
            price->BuySound = std::make_shared<AudioClip>(AudioClip{"Buy", 1});
            price->BuyGemSound = std::make_shared<AudioClip>(AudioClip{"BuyGem", 1});
            price->FailSound = std::make_shared<AudioClip>(AudioClip{"Fail", 1});
            price->Price = s.CreateObject("Price", show)->AddComponent<Label>();
            price->PriceType = s.CreateObject("PriceType", show)->AddComponent<Image>();
            price->GemPic = std::make_shared<Texture>("GemPic", 1, 1);
            price->Dolar = std::make_shared<Texture>("Dolar", 1, 1);
            auto* setting = s.CreateObject("Setting")->AddComponent<Setting>();
            setting->_panelSettings = s.CreateObject("Menu");
            // The shortage panel is index 8, so the menu needs all nine entries.
            for (int i = 0; i < 9; ++i) {
                GameObject* panel = s.CreateObject("Panel" + std::to_string(i), setting->_panelSettings);
                panel->SetActive(false);
                setting->SettingsPanels.push_back(panel);
            }
            // Closed from the start, so the shortage test can tell that the menu was opened.
            setting->_panelSettings->SetActive(false);
        });
    }
    /// Loads the shop and runs its first frame (creation, then the scene start).
    void Open()
    {
        engine.LoadSceneNow(kShop);
        Frames(1);
    }
    /// A later launch: the starting grant was given on an earlier one.
    void Balances(int money, int gem)
    {
        // The key has no profile name added, so it holds back the grant only while no user name is
        // stored.
        store().SetInt(keys::kFirstStart0, 1);
        store().SetInt(keys::kMoney, money);
        store().SetInt(keys::kGem, gem);
    }
    // Finds the current object on each call; a reference kept across Open would belong to the
    // scene that was left.
    Wallet& wallet() { return *engine.FindObjectOfType<Wallet>(); }
    TextPrice& price() { return *engine.FindObjectOfType<TextPrice>(); }
    Setting& setting() { return *engine.FindObjectOfType<Setting>(); }
};

TEST(Wallet, GrantsTheStartingBalanceOncePerProfileAndShowsItAfterTheSceneStart)
{
    for (const char* profile : {"", "Sara"}) {
        SCOPED_TRACE(profile);
        WalletFixture f;
        // For the nameless profile the entry is left unset rather than stored as an empty text.
        if (*profile) f.store().SetString(keys::kUserName, profile);
        f.engine.LoadSceneNow(kShop);
        // Created, not started: the grant is stored, the labels show the still empty caches.
        EXPECT_EQ(f.store().GetInt(keys::kMoney), 7500);
        EXPECT_EQ(f.store().GetInt(keys::kGem), 10);
        // Only the first-start mark carries the profile name; the balances are read under the same
        // keys for both profiles.
        EXPECT_EQ(f.store().GetInt(std::string("FirstStart0") + profile), 1);
        EXPECT_EQ(f.wallet().MoneyTxt->text, "0");
        // The first frame runs the scene start, which loads the caches and redraws the labels.
        f.Frames(1);
        EXPECT_EQ(f.wallet().MoneyTxt->text, "7500");
        EXPECT_EQ(f.wallet().GemTxt->text, "10");

        // Differs from the grant on purpose: if reopening the shop granted again, the balance
        // would be back at 7500.
        f.wallet().Money(120);
        f.Open();
        EXPECT_EQ(f.store().GetInt(keys::kMoney), 120);
        EXPECT_EQ(f.wallet().MoneyTxt->text, "120");
        EXPECT_EQ(f.store().GetInt(keys::kGem), 10);
    }
}

// One charge with the balances before and after it. In a refused case the two pairs are equal.
struct ChargeCase {
    const char* name;
    Currency currency;
    int money, gem, price;
    bool sold;
    int moneyAfter, gemAfter;
};

class WalletCharge : public ::testing::TestWithParam<ChargeCase> {};

TEST_P(WalletCharge, RefusesBelowThePriceAndStoresBothBalancesOtherwise)
{
    const ChargeCase& c = GetParam();
    WalletFixture f;
    f.Balances(c.money, c.gem);
    f.Open();
    // Taken after Open, so entries written by the scene start are already included and any
    // difference comes from the charge.
    const auto before = f.Dump();
    EXPECT_EQ(f.wallet().TryCharge(c.currency, c.price), c.sold);
    EXPECT_EQ(f.store().GetInt(keys::kMoney), c.moneyAfter);
    EXPECT_EQ(f.store().GetInt(keys::kGem), c.gemAfter);
    // The caches must agree with the store after a sale as well as after a refusal.
    EXPECT_EQ(f.wallet()._money, c.moneyAfter);
    EXPECT_EQ(f.wallet()._gem, c.gemAfter);
    // A refusal may not touch any entry in the store, not just the two balances.
    if (!c.sold) {
        EXPECT_EQ(f.Dump(), before);
    }
}

// A charge is refused when the balance is below the price: 500 against 500 sells and leaves 0, 499
// does not. A debt of -20 is below even a price of 0. In GemsShort the 5000 money does not make up
// for the missing gem.
INSTANTIATE_TEST_SUITE_P(Wallet, WalletCharge, ::testing::Values(
    ChargeCase{"MoneyEnough", Currency::Money, 500, 3, 400, true, 100, 3},
    ChargeCase{"MoneyExactlyEnough", Currency::Money, 500, 3, 500, true, 0, 3},
    ChargeCase{"MoneyShort", Currency::Money, 499, 3, 500, false, 499, 3},
    ChargeCase{"MoneyNegativeBalance", Currency::Money, -20, 3, 0, false, -20, 3},
    ChargeCase{"GemsEnough", Currency::Gem, 50, 10, 4, true, 50, 6},
    ChargeCase{"GemsExactlyEnough", Currency::Gem, 50, 10, 10, true, 50, 0},
    ChargeCase{"GemsShort", Currency::Gem, 5000, 9, 10, false, 5000, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wallet, PropertyWriteStoresTheOtherBalanceFromItsPossiblyStaleCache)
{
    WalletFixture f;
    f.Balances(1000, 10);
    f.Open();
    // Another component writes the store behind the wallet's back.
    f.store().SetInt(keys::kGem, 99);
    // Redraws from the cache without reading the store again, so the label still shows 10 although
    // the store holds 99.
    f.wallet().RefreshData();
    EXPECT_EQ(f.wallet().GemTxt->text, "10");
    // Saves both balances: the new 500 and the cached 10 gems, which replaces the 99 written in
    // between.
    f.wallet().Money(500);
    EXPECT_EQ(f.store().GetInt(keys::kMoney), 500);
    EXPECT_EQ(f.store().GetInt(keys::kGem), 10);
}

TEST(Wallet, ChargeAndPayOutKeepWhatTheStoreHoldsForTheOtherBalance)
{
    WalletFixture f;
    f.Balances(1000, 10);
    f.Open();
    f.store().SetInt(keys::kGem, 99);
    // Here the gems come from the store and not from the cache of 10, so the 99 survives: 1000 -
    // 100 = 900 money, 99 gems.
    ASSERT_TRUE(f.wallet().TryCharge(Currency::Money, 100));
    EXPECT_EQ(f.store().GetInt(keys::kMoney), 900);
    EXPECT_EQ(f.store().GetInt(keys::kGem), 99);

    // The same the other way round: the money cache is now out of date, and paying out 5 gems must
    // give 99 + 5 = 104 without writing that cache back.
    f.store().SetInt(keys::kMoney, 1234);
    f.wallet().PayOut(Currency::Gem, 5);
    EXPECT_EQ(f.store().GetInt(keys::kGem), 104);
    EXPECT_EQ(f.store().GetInt(keys::kMoney), 1234);

    // A pay-out never wraps a fortune round into a debt.
    f.store().SetInt(keys::kMoney, INT_MAX - 1);
    // Only 1 fits below INT_MAX, so the sum stops there and the other 9 are dropped. A plain
    // signed addition would overflow, which is undefined in C++.
    f.wallet().PayOut(Currency::Money, 10);
    EXPECT_EQ(f.store().GetInt(keys::kMoney), INT_MAX);
}

TEST(Wallet, StartUpCheckReportsButNeverChangesABalance)
{
    struct Case {
        const char* name;
        int money, gem;
        const char* moneyAtBoot;
        const char* gemAtBoot;
        const char* logged; // part of a line the check writes, or "" for none
    };
    // A balance below its snapshot is ordinary spending and stays silent, and so does the starting
    // grant of 7500 over a snapshot of 0. "3O0" holds a letter O, which makes it unreadable as a
    // number.
    const Case cases[] = {
        {"JustAfterTheStartingGrant", 7500, 10, "0", "0", ""},
        {"UnchangedSinceBoot", 300, 2, "300", "2", ""},
        {"SpentSinceBoot", 100, 0, "300", "2", ""},
        {"SceneStartedWithoutBoot", 300, 2, "", "", ""},
        {"NegativeBalance", -50, 2, "-50", "2", "negative balance, left as it is: money -50"},
        {"UnreadableSnapshot", 300, 2, "3O0", "2", "unreadable boot snapshot: money 300"},
        {"FarAboveTheSnapshot", 900000, 2, "300", "2", "balance above its boot snapshot: money 900000"},
        {"GemsAboveTheSnapshot", 300, 500, "300", "2", "balance above its boot snapshot: gems 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalletFixture f;
        f.Balances(c.money, c.gem);
        // The boot loader does not run in this scene, so the test writes the snapshots itself.
        f.store().SetString(keys::kMoneyAtBoot, c.moneyAtBoot);
        f.store().SetString(keys::kGemAtBoot, c.gemAtBoot);
        // The hub's other components write their own first-start entries; the wallet's stay put.
        auto balances = [&f] {
            std::vector<std::string> kept;
            // The "=" belongs to each prefix, so a longer key that merely begins with the same
            // letters is not picked up.
            for (const std::string& entry : f.Dump())
                for (std::string_view key : {"RVC=", "RVG=", "RVMS=", "RVGS=", "FirstStart0="})
                    if (entry.starts_with(key)) kept.push_back(entry);
            return kept;
        };
        const auto before = balances();
        // Starts before Open, because the check writes its lines while the scene starts up.
        LogCapture log;
        f.Open();
        f.Seconds(1);
        EXPECT_EQ(balances(), before);
        EXPECT_EQ(f.wallet()._money, c.money);
        EXPECT_EQ(f.wallet()._gem, c.gem);
        // The message falls back to a fixed text because nothing may have been captured. The other
        // branch can use the first line directly: GoogleTest evaluates the message only on
        // failure, and then a line exists.
        if (*c.logged) EXPECT_TRUE(log.Has(c.logged)) << (log.lines.empty() ? "no log line" : log.lines[0]);
        else EXPECT_FALSE(log.Has("[wallet]")) << log.lines[0];
    }
}

TEST(TextPrice, PlaysTheSoundOfTheOutcomeOnce)
{
    struct Case { int outcome; const char* clip; };
    // Outcomes outside 0 to 2 must stay silent instead of picking some clip.
    const Case cases[] = {{0, "Fail"}, {1, "Buy"}, {2, "BuyGem"}, {3, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        WalletFixture f;
        f.Open();
        f.price().PlaySound(c.outcome);
        // Comparing the whole list also catches a clip that is played twice.
        if (c.clip) EXPECT_EQ(f.audio.oneShots, std::vector<std::string>{c.clip});
        else EXPECT_TRUE(f.audio.oneShots.empty());
    }
}

TEST(TextPrice, ShowsThePriceWithTheIconOfItsCurrency)
{
    WalletFixture f;
    f.Open();
    f.price().ShowPrice(1200, true);
    EXPECT_EQ(f.price().Price->text, "1200");
    EXPECT_EQ(f.price().PriceType->sprite, f.price().GemPic);
    // A negative price is shown with its sign, and false selects the Dolar icon.
    f.price().ShowPrice(-5, false);
    EXPECT_EQ(f.price().Price->text, "-5");
    EXPECT_EQ(f.price().PriceType->sprite, f.price().Dolar);
}

TEST(TextPrice, ShortageOpensTheMenuOnItsShortagePanelOnly)
{
    WalletFixture f;
    f.Open();
    // Another panel is opened first, so the test also proves that the shortage closes it.
    f.setting().OpenSettingsPanels(3);
    f.price().ShowShortage();
    EXPECT_TRUE(f.setting()._panelSettings->ActiveSelf());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(f.setting().SettingsPanels[std::size_t(i)]->ActiveSelf(), i == 8) << i;
}

TEST(TextPrice, HubShortagePanelOpensAndClosesAndTheHubShowsTheGrant)
{
    GameFixture f;
    // The store is fresh, so the real hub has to make the starting grant itself and show it after
    // one frame.
    RegisterHubScene(f.engine);
    f.engine.LoadSceneNow(1);
    f.Frames(1);
    Wallet* wallet = f.engine.FindWithTag("PriceShow")->GetComponent<Wallet>();
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->MoneyTxt->text, "7500");
    EXPECT_EQ(wallet->GemTxt->text, "10");

    f.engine.FindWithTag("PriceShow")->GetComponent<TextPrice>()->ShowShortage();
    auto* setting = f.engine.FindObjectOfType<Setting>();
    ASSERT_EQ(setting->SettingsPanels.size(), 9u);
    GameObject* shortage = setting->SettingsPanels[8];
    // ActiveInHierarchy also requires the menu above the panel to be open, which the panel's own
    // flag would not tell.
    EXPECT_TRUE(shortage->ActiveInHierarchy());
    shortage->FindDescendant("CloseBtn")->GetComponent<Button>()->Click();
    EXPECT_FALSE(shortage->ActiveInHierarchy());
    // The close button has to shut the whole menu; hiding just the panel would leave an empty menu
    // open.
    EXPECT_FALSE(setting->_panelSettings->ActiveSelf());
}

} // namespace
} // namespace sg
