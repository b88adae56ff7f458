#include "core/wallet.h"

#include <charconv>
#include <string>

#include "core/keys.h"
#include "core/saturating.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {

BalanceCheck CheckBalance(int balance, std::string_view snapshot, int grant)
{
    if (balance < 0) return BalanceCheck::Negative;
    if (snapshot.empty()) return BalanceCheck::NoSnapshot;
    int atBoot = 0;
    auto r = std::from_chars(snapshot.data(), snapshot.data() + snapshot.size(), atBoot);
    if (r.ec != std::errc() || r.ptr != snapshot.data() + snapshot.size()) return BalanceCheck::UnreadableSnapshot;
    if (balance > SaturatingAdd(atBoot, grant)) return BalanceCheck::AboveSnapshot;
    return BalanceCheck::Consistent;
}

int Wallet::Money()
{
    _money = Store().GetInt(keys::kMoney);
    return _money;
}

void Wallet::Money(int v)
{
    _money = v;
    RefreshMoney();
}

int Wallet::Gem()
{
    _gem = Store().GetInt(keys::kGem);
    return _gem;
}

void Wallet::Gem(int v)
{
    _gem = v;
    RefreshMoney();
}

void Wallet::RefreshMoney()
{
    SaveStore& store = Store();
    const std::int64_t gemsBefore = store.GetInt(keys::kGem);
    const std::int64_t moneyBefore = store.GetInt(keys::kMoney);
    store.SetInt(keys::kGem, _gem);
    store.SetInt(keys::kMoney, _money);
    if (onChange && (gemsBefore != _gem || moneyBefore != _money)) onChange({m_reason, _money - moneyBefore, _gem - gemsBefore});
}

void Wallet::RefreshData()
{
    if (MoneyTxt) MoneyTxt->SetText(std::to_string(_money));
    if (GemTxt) GemTxt->SetText(std::to_string(_gem));
}

bool Wallet::TryCharge(Currency currency, int price)
{
    SG_CHECK(price >= 0, "a charge needs a price of 0 or more; pay-outs go through PayOut");
    // Both caches are reloaded, not only the charged one: the write stores both balances, and a
    // stale cache of the other currency would overwrite what the player has in the store.
    const int money = Money();
    const int gem = Gem();
    const int balance = currency == Currency::Money ? money : gem;
    if (balance < price) return false;
    if (currency == Currency::Money) Money(balance - price);
    else Gem(balance - price);
    return true;
}

void Wallet::PayOut(Currency currency, int amount)
{
    SG_CHECK(amount >= 0, "a pay-out needs an amount of 0 or more; charges go through TryCharge");
    const int money = Money();
    const int gem = Gem();
    if (currency == Currency::Money) Money(SaturatingAdd(money, amount));
    else Gem(SaturatingAdd(gem, amount));
}

void Wallet::Awake()
{
    const std::string marker = keys::FirstStart0(Store());
    if (Store().GetInt(marker) == 0) {
        Store().SetInt(keys::kMoney, kStartingMoney);
        Store().SetInt(keys::kGem, kStartingGems);
        Store().SetInt(marker, 1);
    }
    RefreshData();
}

void Wallet::Start()
{
    Money();
    Gem();
    RefreshData();
    CheckIntegrity();
}

void Wallet::CheckIntegrity()
{
    // The boot snapshot cannot tell an edited balance from one earned in play, so this only
    // writes a diagnostic line; changing a balance on a guess would take away what was earned.
    struct Item {
        const char* what;
        int balance;
        std::string_view snapshotKey;
        int grant;
    };
    const Item items[] = {{"money", _money, keys::kMoneyAtBoot, kStartingMoney},
                          {"gems", _gem, keys::kGemAtBoot, kStartingGems}};
    for (const Item& item : items) {
        const std::string snapshot = Store().GetString(item.snapshotKey);
        const std::string facts = std::string(item.what) + " " + std::to_string(item.balance) + ", at boot \"" + snapshot + "\"";
        switch (CheckBalance(item.balance, snapshot, item.grant)) {
        case BalanceCheck::Consistent:
        case BalanceCheck::NoSnapshot: break;
        case BalanceCheck::UnreadableSnapshot: LogWarning("wallet", "unreadable boot snapshot: " + facts); break;
        case BalanceCheck::Negative: LogWarning("wallet", "negative balance, left as it is: " + facts); break;
        case BalanceCheck::AboveSnapshot: LogInfo("wallet", "balance above its boot snapshot: " + facts); break;
        }
    }
}

void Wallet::Describe(Describer& d)
{
    SG_FIELD(d, MoneyTxt);
    SG_FIELD(d, GemTxt);
    SG_FIELD(d, _money);
    SG_FIELD(d, _gem);
    // "Money" and "Gem" are the writing halves: a call stores both balances. Reading them through
    // the inspector would reload the caches, so reads go through the store ("expect int RVC").
    SG_OP(d, Money);
    SG_OP(d, Gem);
    SG_OP(d, RefreshMoney);
    SG_OP(d, RefreshData);
}

} // namespace sg
