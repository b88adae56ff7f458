// The drive's receipt: the lines add up to every change heard, survive being stored, and a stored
// text that is not a receipt reads as none rather than as someone else's numbers; one gem is "gem".
#include <gtest/gtest.h>

#include <utility>

#include "world/drive_receipt.h"

namespace sg {
namespace {

TEST(Receipt, LinesSumToTheChangesAndRoundTrip)
{
    const WalletChange changes[] = {{WalletReason::Drift, 120, 0},    {WalletReason::Drift, 35, 0},
                                    {WalletReason::Fuel, -50, 0},     {WalletReason::Mission, 900, 3},
                                    {WalletReason::Service, 0, -5},   {WalletReason::Other, 7, 0}};
    Receipt r;
    std::int64_t money = 0, gems = 0;
    for (const WalletChange& c : changes) {
        r.Add(c);
        money += c.money;
        gems += c.gems;
    }
    EXPECT_EQ(r.TotalMoney(), money);
    EXPECT_EQ(r.TotalGems(), gems);
    EXPECT_EQ(r.lines[std::size_t(WalletReason::Drift)].count, 2);
    const Receipt back = Receipt::Parse(r.Format());
    EXPECT_EQ(back.Format(), r.Format());
    EXPECT_EQ(back.TotalMoney(), money);
    EXPECT_TRUE(Receipt::Parse(Receipt{}.Format()).Empty());
}

TEST(Receipt, ATextThatIsNotAReceiptReadsAsNone)
{
    for (const char* text : {"", "v2;1,1,5,0", "v1;1,1,5", "v1;9,1,5,0", "v1;-1,1,5,0", "v1;1,1,5,0;", "v1;1,1,5,0x",
                             "v1;1,1,99999999999999999999,0"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Receipt::Parse(text).Empty());
    }
}

TEST(Receipt, AnAmountSaysGemForOneGem)
{
    const std::pair<int, const char*> cases[] = {{0, "+120"}, {1, "+120   +1 gem"}, {-1, "+120   -1 gem"}, {2, "+120   +2 gems"}, {-3, "+120   -3 gems"}};
    for (const auto& [gems, text] : cases) EXPECT_EQ(ReceiptAmount(120, gems), text);
}

} // namespace
} // namespace sg
