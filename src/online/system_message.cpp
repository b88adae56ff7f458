/*
 * Runs three independent requests, each in its own routine that waits only for its own answer, so
 * a slow or failed one does not hold up the others. Two answers go to the save store and the third
 * decides about the panel.
 */
#include "online/system_message.h"

#include "core/keys.h"
#include "platform/game_object.h"
#include "platform/save_store.h"

namespace sg {

void SystemMessage::Start()
{
    StartRoutine(getInt(), "getInt");
    StartRoutine(getRew(), "getRew");
    StartRoutine(getTO(), "getTO");
}

Routine SystemMessage::getInt()
{
    HttpRequestPtr request = Get(service::kInterstital);
    co_await WaitFor(request);
    // A failed request stores its empty body too: the stored unit is always the last answer.
    Store().SetString(keys::kInterstitialAdUnit, request->Body());
}

Routine SystemMessage::getRew()
{
    HttpRequestPtr request = Get(service::kRewardAd);
    co_await WaitFor(request);
    Store().SetString(keys::kRewardAdUnit, request->Body());
}

Routine SystemMessage::getTO()
{
    HttpRequestPtr request = Get(service::kVersion);
    co_await WaitFor(request);
    const std::optional<std::int32_t> newest = ParseInteger(request->Body());
    // With `_version` 12, an answer of 13 shows the panel and 12 does not; a body that is no
    // integer changes nothing.
    if (newest && _version < *newest && _updatePnl) _updatePnl->SetActive(true);
}

void SystemMessage::Describe(Describer& d)
{
    SG_FIELD(d, _updatePnl);
    SG_FIELD(d, _version);
}

} // namespace sg
