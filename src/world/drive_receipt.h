#pragma once
// The payout receipt: what a drive paid (drift, near misses, speed cameras, missions, pickups,
// adverts) and what it cost (fuel, services), line by line. The world's `DriveReceipt` hears every
// change of the wallet's balances and adds it to the receipt stored under "DriveReceipt", so a
// receipt survives the world reloading after a race; the garage's `ReceiptPanel` shows it once
// when the player comes back, then clears it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/wallet.h"
#include "platform/component.h"

namespace sg {

class Label;

/// One receipt: per reason, how many changes and their sums.
struct Receipt {
    struct Line {
        std::int64_t count = 0;
        std::int64_t money = 0;
        std::int64_t gems = 0;
    };
    std::array<Line, std::size_t(WalletReason::Count)> lines{};

    void Add(const WalletChange& change);
    bool Empty() const;
    std::int64_t TotalMoney() const;
    std::int64_t TotalGems() const;
    /// "v1;reason,count,money,gems;..." for the lines in use.
    std::string Format() const;
    /// An unreadable or foreign text reads as an empty receipt.
    static Receipt Parse(std::string_view text);
};

/// The caption of a receipt line ("Drift segments", "Fuel", ...).
std::string_view ReceiptCaption(WalletReason reason);
/// A receipt row's amount: "+120", or "+120   -3 gems" (or "+1 gem") when gems changed too.
std::string ReceiptAmount(std::int64_t money, std::int64_t gems);

class DriveReceipt : public Component {
    SG_COMPONENT(DriveReceipt)
public:
    /// This scene's changes (the stored receipt may hold earlier scenes of the same drive too).
    Receipt receipt;
    /// The balances when the scene started.
    int startMoney = 0;
    int startGems = 0;

    /// The wallet's change since the scene started that no receipt line holds: 0 unless
    /// something wrote a balance past the wallet.
    int UnaccountedMoney() const;
    int UnaccountedGems() const;

    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    Ref<Wallet> m_wallet;
};

class ReceiptPanel : public Component {
    SG_COMPONENT(ReceiptPanel)
public:
    /// The panel, and per reason a row with its caption and amount labels (in WalletReason order).
    GameObject* Panel = nullptr;
    std::vector<GameObject*> Rows;
    std::vector<Label*> Amounts;
    Label* TotalTxt = nullptr;

    /// Shows the stored receipt, when there is one.
    void Start() override;
    /// Hides the panel and clears the stored receipt.
    void CloseReceipt();
    void Describe(Describer& d) override;
};

} // namespace sg
