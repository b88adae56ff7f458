/*
 * Redeems gift codes in the garage hub against the local development service and checks what the
 * player gets. The fixture publishes a code list, stores known balances and opens the gift panel;
 * a test then types a code, presses the button and lets the requests finish. Each outcome is read
 * from several places that must agree: the message, the stored balances, the wallet display, the
 * mark stored under the code, and the report sent to the service. The later tests cover codes that
 * clash with the game's own entries, repeated presses, oversized lists and a service that is down.
 */
#include "online/get_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/wallet.h"
#include "online/hub_fixture.h"

namespace sg {
namespace {

using test::HubFixture;

// These are starting amounts. The similar names keys::kMoney and keys::kGem are the store entries
// the amounts are written under.
constexpr int kMoney = 1000;
constexpr int kGems = 10;

/// The hub with a list of codes, a known balance and the gift-code panel open.
struct GiftFixture : HubFixture {
    // The list, the language and the balances are all in place before Open, because the hub builds
    // its displays and sends its first requests there. A list is a run of rows of the form
    // code#kind#amount, each closed by a colon.
    explicit GiftFixture(const std::string& codes, bool persian = false)
    {
        answers.Write("gift_codes.txt", codes);
        if (persian) ChoosePersian();
        store().SetInt(keys::kMoney, kMoney);
        store().SetInt(keys::kGem, kGems);
        Open();
        Click("GiftCodeBtn");
    }
    GetData& gift() { return Find<GetData>(); }
    /// Types the code, presses the redeem button and waits for the outcome.
    void Redeem(const std::string& code)
    {
        gift().gcInput->SetText(code);
        // No frame has run when the loading panel is checked, so the press itself must show it.
        // Settle then runs frames until the list has arrived and been handled.
        Click("RedeemBtn");
        EXPECT_TRUE(gift()._loadingPnl->ActiveSelf()) << "the list is on its way";
        Settle();
        EXPECT_FALSE(gift()._loadingPnl->ActiveSelf());
        EXPECT_TRUE(gift().DetailsPnl->ActiveSelf());
    }
    // Also checks that the header's colour matches its text. It compares with the English messages
    // only, so it returns false for a code accepted in Persian.
    bool Accepted()
    {
        const Label& header = *gift().headerTxt;
        EXPECT_EQ(header.color, header.text == GetData::kAcceptedHeader ? Color::Green() : Color::Red());
        return header.text == GetData::kAcceptedHeader && gift().dialogTxt->text == GetData::kAcceptedDialog;
    }
    int Money() { return store().GetInt(keys::kMoney); }
    int Gems() { return store().GetInt(keys::kGem); }
};

// The money and gems are the balances expected afterwards, not the amounts gained.
struct CodeCase {
    const char* name;
    const char* codes;
    const char* typed;
    bool accepted;
    int money;
    int gems;
};

class GiftCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(GiftCode, PaysAListedCodeOnceAndRefusesEveryOther)
{
    const CodeCase& c = GetParam();
    GiftFixture f(c.codes);
    f.Redeem(c.typed);
    EXPECT_EQ(f.Accepted(), c.accepted);
    EXPECT_EQ(f.Money(), c.money);
    EXPECT_EQ(f.Gems(), c.gems);
    // The displays are compared as well as the store, since a payment that only changed the stored
    // number would leave the old balance on screen.
    EXPECT_EQ(f.Find<Wallet>().MoneyTxt->text, std::to_string(c.money)) << "the display follows";
    EXPECT_EQ(f.Find<Wallet>().GemTxt->text, std::to_string(c.gems));
    EXPECT_EQ(f.store().GetInt(c.typed), c.accepted ? 1 : 0) << "the code itself is the key";
    EXPECT_EQ(f.gift().gcInput->text(), c.accepted ? "" : c.typed) << "an accepted code clears the field";
    // An accepted code is reported exactly once, and a refused one not at all.
    EXPECT_EQ(f.Reported(), c.accepted ? std::vector<std::string>{c.typed} : std::vector<std::string>{});
}

// Kind 0 pays money and other numbers pay gems. For DUP both rows match and the later one decides,
// so money stays at 1000 and gems become 10 + 7 = 17. Taking 300 gems from 10 stops at 0 and does
// not go negative. A row counts only if it is closed by a colon and has three parts with numeric
// kind and amount; a broken row is skipped, so OK keeps its earlier good row and pays 5.
INSTANTIATE_TEST_SUITE_P(Online, GiftCode, ::testing::Values(
    CodeCase{"Money", "GOLD#0#5000:GEMS#1#20:", "GOLD", true, kMoney + 5000, kGems},
    CodeCase{"Gems", "GOLD#0#5000:GEMS#1#20:", "GEMS", true, kMoney, kGems + 20},
    CodeCase{"AnyOtherKindIsGems", "GEMS2#2#20:", "GEMS2", true, kMoney, kGems + 20},
    CodeCase{"LaterRowWins", "DUP#0#100:DUP#1#7:", "DUP", true, kMoney, kGems + 7},
    CodeCase{"NegativeTakesAway", "MINUS#0#-300:", "MINUS", true, kMoney - 300, kGems},
    CodeCase{"NegativeStopsAtNothing", "MINUS#1#-300:", "MINUS", true, kMoney, 0},
    CodeCase{"OtherLetterCase", "GOLD#0#5000:", "gold", false, kMoney, kGems},
    CodeCase{"NotListed", "GOLD#0#5000:", "SILVER", false, kMoney, kGems},
    CodeCase{"UnterminatedLastRow", "A#0#1:GOLD#0#5000", "GOLD", false, kMoney, kGems},
    CodeCase{"EmptyFieldWithoutAnEmptyCode", "GOLD#0#5000:", "", false, kMoney, kGems},
    CodeCase{"EmptyFieldAndAnEmptyCode", "#0#50:", "", true, kMoney + 50, kGems},
    CodeCase{"ShortRow", "SHORT#0:", "SHORT", false, kMoney, kGems},
    CodeCase{"KindNoNumber", "BAD#x#5:", "BAD", false, kMoney, kGems},
    CodeCase{"BrokenRowAfterAGoodOne", "OK#0#5:OK#0#lots:", "OK", true, kMoney + 5, kGems}),
    [](const auto& info) { return std::string(info.param.name); });

/// The entry under `key` as stored, or nothing.
std::optional<StoreValue> Entry(const SaveStore& store, const std::string& key)
{
    // Walks the entries and copies the value whatever its type, so a comparison also notices a
    // changed type, and a missing entry differs from one that holds zero.
    std::optional<StoreValue> found;
    store.ForEachSorted([&](const std::string& k, const StoreValue& v) {
        if (k == key) found = v;
    });
    return found;
}

TEST(GiftCode, ACodeNamingOneOfTheGamesOwnEntriesIsRefusedAndLeavesItAsItWas)
{
    struct Case {
        const char* code;
        bool own;
    };
    const Case cases[] = {
        {"RVC", true},                          // the money balance: marking it redeemed set the money to 1
        {"User_Name", true},                    // the player's name
        {"CarN", true},                         // a per-profile key (no profile name)
        {"Rook", true},                         // a car item name: the ownership entry
        {"EngineRook", true},                   // a per-car-model upgrade level
        {"Car_Rook(Clone)_MaximumSpeed", true}, // an entry of the car-controller kit
        {"DirtLvlCar_Tessel(Clone)", true},     // an appearance entry of a car object
        {"Car_Rook_BodyRed", true},             // a paint key, after a model's material name
        {"BodyPartCar_Rook(Clone)Mount", true}, // a catalogue choice: slot + car object + mount point
        {"QualityLevel", true},                 // the settings' quality key, a design-time text
        {"RVC2", false},                        // look-alikes keep the stored format
        {"rvc", false},
        {"Rooky", false},
        {"EngineRooky", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GiftFixture f(std::string(c.code) + "#0#5000:");
        // Gives some of the tested entries real values of three types: text, integer and float.
        // The own entries that are missing at this point have to stay missing.
        f.store().SetString(keys::kDisplayName, "Sara");
        f.store().SetInt(keys::kCarN, 3);
        f.store().SetFloat("Car_Rook(Clone)_MaximumSpeed", 180);
        // Taken once the hub is open, so anything the hub writes at start-up is already part of
        // the picture.
        const std::optional<StoreValue> before = Entry(f.store(), c.code);
        // Capturing starts after the fixture has opened, so the single log line counted below
        // comes from this attempt.
        test::LogCapture log;
        f.Redeem(c.code);
        EXPECT_EQ(f.Accepted(), !c.own);
        EXPECT_EQ(f.Money(), c.own ? kMoney : kMoney + 5000);
        if (c.own) {
            EXPECT_EQ(Entry(f.store(), c.code), before) << "the game's own entry is left as it was";
            EXPECT_TRUE(f.Reported().empty());
            EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                    [](const std::string& l) { return l.starts_with("[giftcode]"); }),
                      1);
        } else {
            // A look-alike code goes through the normal path: it pays 5000 and is marked under its
            // own text.
            EXPECT_EQ(f.store().GetInt(c.code), 1) << "the code itself is the key";
        }
    }
}

TEST(GiftCode, TheSameCodeTwiceIsAcceptedOnceAndTheWalletGrowsOnce)
{
    GiftFixture f("GOLD#0#5000:");
    f.Redeem("GOLD");
    EXPECT_TRUE(f.Accepted());
    f.Click("OkBtn");
    f.Redeem("GOLD");
    EXPECT_FALSE(f.Accepted());
    EXPECT_EQ(f.gift().dialogTxt->text, GetData::kRefusedDialog);
    EXPECT_EQ(f.Money(), kMoney + 5000);
    EXPECT_EQ(f.Reported(), std::vector<std::string>{"GOLD"});
    // The report is the single field "name".
    const auto hits = f.service.Hits();
    const auto post = std::find_if(hits.begin(), hits.end(), [](const auto& h) { return h.method == "POST"; });
    ASSERT_NE(post, hits.end());
    EXPECT_EQ(post->target, "/gcodes/managegcode.php");
    EXPECT_EQ(post->body, "name=GOLD");
}

TEST(GiftCode, AListOfMillionsOfEmptyRowsIsReadOnlyToItsCap)
{
    // The one good row stands behind four million empty ones. The list must stop at exactly
    // kMaxRows entries, and empty rows use up that limit too, so GOLD is not reached.
    GiftFixture f(std::string(4'000'000, ':') + "GOLD#0#5000:");
    f.Redeem("GOLD");
    EXPECT_EQ(f.gift().GItems.size(), GetData::kMaxRows);
    EXPECT_FALSE(f.Accepted()) << "a code past the cap is not read";
    EXPECT_EQ(f.Money(), kMoney);
}

TEST(GiftCode, ARedeemedCodeStaysRefusedOnThisDeviceWhateverTheServiceLists)
{
    GiftFixture f("GOLD#0#5000:");
    // Writes the mark an earlier redemption would have left. It outweighs the list, which still
    // offers the code.
    f.store().SetInt("GOLD", 1);
    f.Redeem("GOLD");
    EXPECT_FALSE(f.Accepted());
    EXPECT_EQ(f.Money(), kMoney);
    EXPECT_TRUE(f.Reported().empty());
}

TEST(GiftCode, TwoChecksOfOneCodeGrantItOnce)
{
    GiftFixture f("GOLD#0#5000:");
    f.gift().gcInput->SetText("GOLD");
    f.Click("RedeemBtn");
    // Both presses happen before any frame, so two checks are under way together and neither sees
    // a mark yet when it starts. The first to finish pays and stores the mark. The code must
    // therefore look for the mark again when the answer arrives, or the money would reach 11000.
    f.Click("RedeemBtn");
    f.Settle();
    EXPECT_EQ(f.Money(), kMoney + 5000);
    EXPECT_FALSE(f.Accepted()) << "the check that completes second is refused";
    EXPECT_EQ(f.Reported().size(), 1u);
}

TEST(GiftCode, PersianMessagesAreShownAsStoredWithoutTheShaper)
{
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        GiftFixture f("GOLD#0#5000:", true);
        f.Redeem(accepted ? "GOLD" : "NOPE");
        // The fixture's shaper puts guillemets around whatever passes through it, so equality with
        // the plain constants shows that these messages went around it.
        EXPECT_EQ(f.gift().headerTxt->text, accepted ? GetData::kAcceptedHeaderFa : GetData::kRefusedHeaderFa);
        EXPECT_EQ(f.gift().dialogTxt->text, accepted ? GetData::kAcceptedDialogFa : GetData::kRefusedDialogFa);
        EXPECT_EQ(f.gift().headerTxt->color, accepted ? Color::Green() : Color::Red());
    }
}

TEST(GiftCode, AServiceThatIsDownRefusesWithTheUsualMessagesAndStoresNothing)
{
    GiftFixture f("GOLD#0#5000:");
    // Stopped only after the hub has opened, so the request for the code list is the one that
    // fails.
    f.service.Stop();
    f.Redeem("GOLD");
    EXPECT_FALSE(f.Accepted());
    EXPECT_EQ(f.gift().headerTxt->text, GetData::kRefusedHeader) << "never a network error";
    EXPECT_EQ(f.Money(), kMoney);
    // Checks for the key itself, because reading a number could not tell a missing entry from a
    // stored zero.
    EXPECT_FALSE(f.store().HasKey("GOLD"));
}

} // namespace
} // namespace sg
