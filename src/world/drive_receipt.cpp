/*
 * Keeps a running record of wallet changes by reason and turns it into text and back, so the
 * record can pass through the save store from one scene to another. While a scene runs,
 * DriveReceipt hooks the wallet's onChange and books each change twice: in its own in-memory
 * receipt and in the stored text. ReceiptPanel later parses that text, fills its rows and deletes
 * the key when closed. The position of a line in the array is the number of its WalletReason, and
 * captions, rows and amount labels all rely on that order.
 */
#include "world/drive_receipt.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "core/keys.h"
#include "core/saturating.h"
#include "customise/test_drive.h"
#include "world/drift_heat_map.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {
namespace {

// Indexed by the number of the reason, so the order must follow the enum. The assertion below
// catches a missing caption but not two that are swapped.
constexpr std::string_view kCaptions[] = {"Other",     "Drift segments", "Near misses", "Speed cameras",
                                          "Missions",  "Pickups",        "Adverts",     "Fuel",
                                          "Services"};
static_assert(std::size(kCaptions) == std::size_t(WalletReason::Count));

// A stored sum never grows past what a 64-bit number holds, however long a profile plays.
std::int64_t Add64(std::int64_t a, std::int64_t b)
{
    // The limit is moved to the other side of the comparison because a + b could itself overflow,
    // which is undefined for signed numbers. With a at max - 5 and b = 10, a > max - 10 holds and
    // the result is max.
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) return std::numeric_limits<std::int64_t>::max();
    if (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b) return std::numeric_limits<std::int64_t>::min();
    return a + b;
}

std::string Signed(std::int64_t v) { return (v > 0 ? "+" : "") + std::to_string(v); }

} // namespace

std::string ReceiptAmount(std::int64_t money, std::int64_t gems)
{
    // Amounts (120, 0) give "+120" and (0, -3) give "0   -3 gems"; zero gets no sign and a minus
    // comes from to_string.
    if (gems == 0) return Signed(money);
    return Signed(money) + "   " + Signed(gems) + (gems == 1 || gems == -1 ? " gem" : " gems");
}

std::string_view ReceiptCaption(WalletReason reason)
{
    const std::size_t i = std::size_t(reason);
    return i < std::size(kCaptions) ? kCaptions[i] : kCaptions[0];
}

void Receipt::Add(const WalletChange& change)
{
    const std::size_t i = std::size_t(change.reason);
    Line& l = lines[i < lines.size() ? i : 0];
    l.count = Add64(l.count, 1);
    l.money = Add64(l.money, change.money);
    l.gems = Add64(l.gems, change.gems);
}

bool Receipt::Empty() const
{
    // The count decides, not the sums: +50 and -50 add up to 0 money, yet the line has been used.
    for (const Line& l : lines)
        if (l.count != 0) return false;
    return true;
}

std::int64_t Receipt::TotalMoney() const
{
    std::int64_t t = 0;
    for (const Line& l : lines) t = Add64(t, l.money);
    return t;
}

std::int64_t Receipt::TotalGems() const
{
    std::int64_t t = 0;
    for (const Line& l : lines) t = Add64(t, l.gems);
    return t;
}

std::string Receipt::Format() const
{
    std::string s = "v1";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.count == 0) continue;
        s += ";" + std::to_string(i) + "," + std::to_string(l.count) + "," + std::to_string(l.money) + "," + std::to_string(l.gems);
    }
    return s;
}

Receipt Receipt::Parse(std::string_view text)
{
    Receipt r;
    if (text.substr(0, 2) != "v1") return r;
    std::size_t pos = 2;
    while (pos < text.size() && text[pos] == ';') {
        ++pos;
        std::int64_t v[4] = {};
        for (int k = 0; k < 4; ++k) {
            // Fails on a missing number as well as on one too large for 64 bits, and either
            // discards the whole text rather than keeping half a receipt.
            auto [p, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), v[k]);
            if (ec != std::errc()) return Receipt{};
            pos = std::size_t(p - text.data());
            if (k < 3) {
                if (pos >= text.size() || text[pos] != ',') return Receipt{};
                ++pos;
            }
        }
        // Must come before the indexing below, since the line number comes from stored text.
        if (v[0] < 0 || v[0] >= std::int64_t(r.lines.size())) return Receipt{};
        // Assigns rather than adds, so if a line number occurs twice the later entry wins.
        r.lines[std::size_t(v[0])] = {v[1], v[2], v[3]};
    }
    // The loop stops at the first character that is not ';', so leftovers as in "v1;1,2,500,0x"
    // end here as an empty receipt.
    return pos == text.size() ? r : Receipt{};
}

// ---------------------------------------------------------------- the world's recorder

void DriveReceipt::Start()
{
    SaveStore& store = Store();
    // These balances are the baseline for the unaccounted sums, and are read before the wallet
    // check so they are set even in a scene without a wallet.
    startMoney = store.GetInt(keys::kMoney);
    startGems = store.GetInt(keys::kGem);
    Wallet* wallet = FindObjectOfType<Wallet>();
    if (!wallet) return;
    m_wallet = Ref<Wallet>(wallet);
    // The callback captures this, so it must be removed before the component goes; OnDestroy does
    // that.
    wallet->onChange = [this](const WalletChange& change) {
        receipt.Add(change);
        // The drive's receipt is kept as it grows, so a receipt outlives a crash or a reload.
        SaveStore& s = Store();
        // Reads the stored text afresh and adds one change to it. Writing out the member receipt
        // instead would lose the lines of earlier scenes, because that one starts empty in each
        // scene.
        Receipt stored = Receipt::Parse(s.GetString(keys::kDriveReceipt));
        stored.Add(change);
        s.SetString(keys::kDriveReceipt, stored.Format());
        if (change.reason == WalletReason::Drift && change.money > 0)
            if (auto* heat = FindObjectOfType<DriftHeatMap>()) heat->Earned(int(change.money));
    };
}

void DriveReceipt::OnDestroy()
{
    if (Wallet* wallet = m_wallet.get()) wallet->onChange = nullptr;
}

int DriveReceipt::UnaccountedMoney() const
{
    // Starting at 1000 with +120 and -40 on the receipt, a balance of 1080 gives 0 and a balance
    // of 1100 gives 20. The cast comes first so that the subtraction runs in 64 bits.
    return int(std::int64_t(Store().GetInt(keys::kMoney)) - startMoney - receipt.TotalMoney());
}

int DriveReceipt::UnaccountedGems() const
{
    return int(std::int64_t(Store().GetInt(keys::kGem)) - startGems - receipt.TotalGems());
}

void DriveReceipt::Describe(Describer& d)
{
    SG_FIELD(d, startMoney);
    SG_FIELD(d, startGems);
    d.Computed("totalMoney", [this] { return FieldValue{int(receipt.TotalMoney())}; });
    d.Computed("unaccountedMoney", [this] { return FieldValue{UnaccountedMoney()}; });
    d.Computed("unaccountedGems", [this] { return FieldValue{UnaccountedGems()}; });
    for (std::size_t i = 1; i < receipt.lines.size(); ++i) {
        // "Drift segments" is the field DriftSegments.
        std::string name;
        bool upper = true;
        for (char c : ReceiptCaption(WalletReason(i))) {
            if (c == ' ') upper = true;
            else name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c, upper = false;
        }
        // Captures i by value so each getter keeps its own line number once the loop has moved on.
        d.Computed(name, [this, i] { return FieldValue{int(receipt.lines[i].money)}; });
    }
}

// ---------------------------------------------------------------- the garage's panel

void ReceiptPanel::Start()
{
    // Back from a test drive the player returns to the wheels panel they left; the receipt waits
    // for the next return from a drive.
    if (auto* drive = FindObjectOfType<TestDrive>(); drive && drive->phase != TestDrive::Phase::Idle) {
        if (Panel) Panel->SetActive(false);
        return;
    }
    const Receipt r = Receipt::Parse(Store().GetString(keys::kDriveReceipt));
    if (r.Empty()) {
        if (Panel) Panel->SetActive(false);
        return;
    }
    // The lines in use stand one under another, in the order of the reasons.
    float y = Rows.empty() || !Rows[0] || !Rows[0]->GetComponent<Widget>() ? 0 : Rows[0]->GetComponent<Widget>()->rect.y;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const Receipt::Line& l = r.lines[i];
        if (i < Rows.size() && Rows[i]) {
            Rows[i]->SetActive(l.count != 0);
            if (Widget* w = Rows[i]->GetComponent<Widget>(); w && l.count != 0) {
                w->rect.y = y;
                y += w->rect.h;
            }
        }
        if (i < Amounts.size() && Amounts[i]) Amounts[i]->SetText(ReceiptAmount(l.money, l.gems));
    }
    if (TotalTxt) TotalTxt->SetText(ReceiptAmount(r.TotalMoney(), r.TotalGems()));
    if (Panel) Panel->SetActive(true);
}

void ReceiptPanel::CloseReceipt()
{
    if (Panel) Panel->SetActive(false);
    // Without this the same receipt would show again at the next start, and later changes would be
    // added on top of it.
    Store().DeleteKey(keys::kDriveReceipt);
}

void ReceiptPanel::Describe(Describer& d)
{
    SG_FIELD(d, Panel);
    SG_FIELD(d, Rows);
    SG_FIELD(d, Amounts);
    SG_FIELD(d, TotalTxt);
    SG_OP(d, CloseReceipt);
}

} // namespace sg
