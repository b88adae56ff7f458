/*
 * Checks a typed gift code against a freshly fetched list and pays it out. CheckGC starts
 * getDataGC, which fills GItems and hands over to splitGdata; that picks the matching row, shows
 * the outcome and, if accepted, pays through gg, reports the code and marks it in the store. The
 * mark is what refuses the same code next time. Separately, Start fetches one number and stores
 * it.
 */
#include "online/get_data.h"

#include <algorithm>
#include <climits>

#include "core/keys.h"
#include "core/wallet.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"

namespace sg {

namespace {

void Show(Label* label, std::string_view english, std::string_view persian)
{
    if (label) label->SetText(EnglishMode() ? english : persian);
}

} // namespace

void GetData::Start() { StartRoutine(getTO(), "getTO"); }

Routine GetData::getTO()
{
    HttpRequestPtr request = Get(service::kTo);
    co_await WaitFor(request);
    // A body that is not a number leaves the stored value as it was.
    if (const std::optional<std::int32_t> value = ParseInteger(request->Body())) Store().SetInt(keys::kTapsell, *value);
}

void GetData::CheckGC() { StartRoutine(getDataGC(), "getDataGC"); }

Routine GetData::getDataGC()
{
    if (_loadingPnl) _loadingPnl->SetActive(true);
    HttpRequestPtr request = Get(service::kGiftCodes);
    co_await WaitFor(request);
    GItems = RowsEndedBy(request->Body(), service::kGiftCodeRowEnd, kMaxRows);
    // Also logged when the list holds exactly kMaxRows rows, since the size alone cannot tell
    // whether more followed.
    if (GItems.size() == kMaxRows) LogWarning("giftcode", "read the first " + std::to_string(kMaxRows) + " rows of the code list");
    splitGdata();
}

// Needs GItems filled first. The loop runs on after a match, so the last whole row for a code
// wins: rows with the fields ABC, 0, 500 and later ABC, 1, 20 give 20 gems. A missing input field
// counts as an empty code.
void GetData::splitGdata()
{
    const std::string typed = gcInput ? gcInput->text() : std::string();
    bool matched = false;
    for (const std::string& row : GItems) {
        GSplit = SplitAt(row, service::kGiftCodeFieldSeparator);
        if (GSplit[0] != typed) continue;
        const std::optional<std::int32_t> kind = GSplit.size() >= 3 ? ParseInteger(GSplit[1]) : std::nullopt;
        const std::optional<std::int32_t> amount = GSplit.size() >= 3 ? ParseInteger(GSplit[2]) : std::nullopt;
        // The service sends whole rows; a broken one grants nothing rather than a guessed gift.
        if (!kind || !amount) {
            LogWarning("giftcode", "skipped a broken gift-code row \"" + row + "\"");
            continue;
        }
        // Copied out because GSplit is overwritten by the next row. Without a match these keep the
        // values of an earlier check, so `matched` has to be tested before they are used.
        co = GSplit[0];
        t = *kind;
        r = *amount;
        matched = true;
    }

    if (_loadingPnl) _loadingPnl->SetActive(false);
    if (DetailsPnl) DetailsPnl->SetActive(true);

    // A code that names one of the game's own entries would overwrite it when marked redeemed.
    if (!matched || IsOwnKey(co, "giftcode", "the gift code") || Store().GetInt(keys::GiftCode(co)) == 1) {
        // An unknown code, a reserved name and a code already redeemed all get the same refusal.
        if (headerTxt) headerTxt->color = Color::Red();
        Show(headerTxt, kRefusedHeader, kRefusedHeaderFa);
        Show(dialogTxt, kRefusedDialog, kRefusedDialogFa);
        return;
    }
    if (headerTxt) headerTxt->color = Color::Green();
    Show(headerTxt, kAcceptedHeader, kAcceptedHeaderFa);
    Show(dialogTxt, kAcceptedDialog, kAcceptedDialogFa);
    gg(t != 0, r);
    if (gcInput) gcInput->SetText("");
    StartRoutine(setGcode(co), "setGcode");
    Store().SetInt(keys::GiftCode(co), 1);
}

// A positive reward is paid in and a negative one is charged, up to the balance: -500 against a
// balance of 300 takes 300.
void GetData::gg(bool Gem, int reward)
{
    if (!PriceTXT) {
        LogError("giftcode", "no wallet to pay a gift of " + std::to_string(reward) + " into");
        return;
    }
    const Currency currency = Gem ? Currency::Gem : Currency::Money;
    if (reward >= 0) {
        PriceTXT->PayOut(currency, reward);
    } else {
        // A negative gift takes away, but the wallet never goes below nothing.
        const int balance = std::max(0, Gem ? PriceTXT->Gem() : PriceTXT->Money());
        // Negating INT_MIN would overflow an int, so it becomes INT_MAX instead.
        const int wanted = reward == INT_MIN ? INT_MAX : -reward;
        if (wanted > balance) LogWarning("giftcode", "a gift of " + std::to_string(reward) + " takes the whole balance");
        PriceTXT->TryCharge(currency, std::min(wanted, balance));
    }
    Checking();
}

void GetData::Checking()
{
    if (PriceTXT) PriceTXT->RefreshData();
}

// Takes the name by value so the routine owns its text and does not depend on `co`, which a later
// check may overwrite.
Routine GetData::setGcode(std::string name)
{
    HttpRequestPtr request = PostForm(service::kManageGiftCode, {{"name", std::move(name)}});
    co_await WaitFor(request);
}

void GetData::Describe(Describer& d)
{
    SG_FIELD(d, gcInput);
    SG_FIELD(d, _loadingPnl);
    SG_FIELD(d, DetailsPnl);
    SG_FIELD(d, headerTxt);
    SG_FIELD(d, dialogTxt);
    SG_FIELD(d, PriceTXT);
    SG_FIELD(d, GItems);
    SG_FIELD(d, co);
    SG_FIELD(d, t);
    SG_FIELD(d, r);
    SG_OP(d, CheckGC);
    SG_OP(d, splitGdata);
    SG_OP(d, gg);
    SG_OP(d, Checking);
}

} // namespace sg
