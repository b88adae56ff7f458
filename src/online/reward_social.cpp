/*
 * Fills `Items` from the web service and opens its entries by position, 0 for Tel and 1 for Insta.
 * The Btn_ operations also record the use in the save store and refresh the wallet, while Tel and
 * Insta start a new request and open from the list. All four go through OpenLink, which checks the
 * index.
 */
#include "online/reward_social.h"

#include "core/keys.h"
#include "core/wallet.h"
#include "platform/engine.h"
#include "platform/kits/browser.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/services.h"

namespace sg {

void RewardSocial::Start() { StartRoutine(getDataPr(), "getDataPr"); }

Routine RewardSocial::getDataPr()
{
    HttpRequestPtr request = Get(service::kSocial);
    co_await WaitFor(request);
    Items = SplitAt(request->Body(), service::kLinkSeparator);
}

bool RewardSocial::OpenLink(std::size_t index)
{
    if (index >= Items.size()) return false;
    if (Browser* browser = Kits().browser) browser->OpenUrl(Items[index]);
    else LogWarning("social", "no system browser to open " + Items[index]);
    return true;
}

void RewardSocial::MarkAndOpen(std::string_view key, std::size_t index)
{
    // Recorded before the link is looked up, so the mark stays even when the list has no such
    // entry. A nonzero value already stored is left as it is.
    if (Store().GetInt(key) == 0) Store().SetInt(key, 1);
    if (OpenLink(index)) MoneyFix();
}

void RewardSocial::Btn_Tel() { MarkAndOpen(keys::kTel, 0); }

void RewardSocial::Btn_insta() { MarkAndOpen(keys::kInsta, 1); }

void RewardSocial::Tel()
{
    StartRoutine(getDataPr(), "getDataPr");
    OpenLink(0);
}

void RewardSocial::Insta()
{
    StartRoutine(getDataPr(), "getDataPr");
    OpenLink(1);
}

void RewardSocial::MoneyFix()
{
    if (Wallet* wallet = FindObjectOfType<Wallet>()) wallet->RefreshData();
}

void RewardSocial::Describe(Describer& d)
{
    SG_FIELD(d, Items);
    SG_FIELD(d, Player);
    SG_OP(d, Btn_Tel);
    SG_OP(d, Btn_insta);
    SG_OP(d, Tel);
    SG_OP(d, Insta);
    SG_OP(d, MoneyFix);
}

} // namespace sg

