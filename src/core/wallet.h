#pragma once
// The money-and-gem wallet: the only gateway to the two balances "RVC" and "RVG". Each scene that
// earns, spends or shows currency has exactly one; other components find it as the scene's only
// instance (in the garage it sits on the object tagged "PriceShow").

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/component.h"

namespace sg {

class Label;

enum class Currency { Money, Gem };

/// What the start-up check makes of one balance. It only reports: no finding changes a balance.
enum class BalanceCheck {
    Consistent,         ///< within what the game itself does between boot and this scene
    NoSnapshot,         ///< the boot scene has not run (a scene started on its own)
    UnreadableSnapshot, ///< the snapshot is not decimal text
    Negative,           ///< the charging rules never go below 0, so something else wrote it
    AboveSnapshot,      ///< more than the snapshot plus the starting grant (earned in play, or edited)
};

/// Compares a balance with its boot snapshot text; `grant` is what a first start adds on its own.
BalanceCheck CheckBalance(int balance, std::string_view snapshot, int grant);

/// What a balance change was for, as a drive's receipt lists it.
enum class WalletReason : std::uint8_t { Other, Drift, NearMiss, SpeedCamera, Mission, Pickup, Advert, Fuel, Service, Count };

/// One change of the stored balances: what it was for and by how much each changed.
struct WalletChange {
    WalletReason reason = WalletReason::Other;
    std::int64_t money = 0;
    std::int64_t gems = 0;
};

class Wallet : public Component {
    SG_COMPONENT(Wallet)
public:
    static constexpr int kStartingMoney = 7500;
    static constexpr int kStartingGems = 10;

    /// Shows the money balance.
    Label* MoneyTxt = nullptr;
    /// Shows the gem balance.
    Label* GemTxt = nullptr;
    /// Cached money: the value last read from or written to the store through this wallet.
    int _money = 0;
    /// Cached gems, likewise.
    int _gem = 0;

    /// Reads "RVC" into the cache and returns it.
    int Money();
    /// Sets the money cache, then stores both balances from the caches.
    void Money(int v);
    /// Reads "RVG" into the cache and returns it.
    int Gem();
    /// Sets the gem cache, then stores both balances from the caches.
    void Gem(int v);
    /// Stores "RVG" from the gem cache, then "RVC" from the money cache.
    void RefreshMoney();
    /// Shows both caches on the labels; reads nothing from the store.
    void RefreshData();

    /// The charge every purchase makes: refuses (false, nothing stored) when the balance is below
    /// `price` (>= 0), else stores the balance minus the price. The display is the caller's to
    /// refresh with RefreshData() once it has recorded what was bought.
    bool TryCharge(Currency currency, int price);
    /// Adds `amount` (>= 0) to a balance and stores it; the sum stops at the 32-bit maximum.
    void PayOut(Currency currency, int amount);

    /// Hears every change this wallet stores, with the reason in force (Other when none is).
    std::function<void(const WalletChange&)> onChange;
    /// The reason the changes made from now on are for; returns the one it replaces.
    WalletReason SetReason(WalletReason reason)
    {
        const WalletReason before = m_reason;
        m_reason = reason;
        return before;
    }

    /// Starting grant once per profile, then shows the (still empty) caches.
    void Awake() override;
    /// Loads both balances, shows them, then checks them against the boot snapshot.
    void Start() override;
    void Describe(Describer& d) override;

private:
    void CheckIntegrity();
    WalletReason m_reason = WalletReason::Other;
};

/// Marks the balance changes made while it lives (through `wallet`, which may be null) with a reason.
class WalletReasonScope {
public:
    WalletReasonScope(Wallet* wallet, WalletReason reason) : m_wallet(wallet)
    {
        if (m_wallet) m_before = m_wallet->SetReason(reason);
    }
    ~WalletReasonScope()
    {
        if (m_wallet) m_wallet->SetReason(m_before);
    }
    WalletReasonScope(const WalletReasonScope&) = delete;
    WalletReasonScope& operator=(const WalletReasonScope&) = delete;

private:
    Wallet* m_wallet;
    WalletReason m_before = WalletReason::Other;
};

} // namespace sg
