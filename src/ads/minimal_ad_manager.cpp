/*
 * Lets the game go on through GiveReward, either when the network reports a rewarded advert shown
 * or at once when none is loaded. Start requests the advert and registers the listener, and
 * OnDestroy undoes the registration.
 */
#include "ads/minimal_ad_manager.h"

#include "platform/services.h"
#include "platform/log.h"

namespace sg {

void MinimalAdManager::Start()
{
    AdNetwork* ads = Kits().ads;
    if (!ads) {
        LogWarning("ads", "no ad network: the rewarded advert is skipped");
        return;
    }
    ads->PrepareRewarded(PLACEMENT_ID);
    // Any rewarded advert of the game shown while this lives lets the game go on.
    m_shown = m_listener.RewardedShown().Subscribe([this](const std::string&) { GiveReward(); });
    ads->AddListener(m_listener);
    m_listening = true;
}

void MinimalAdManager::OnDestroy()
{
    m_listener.RewardedShown().Unsubscribe(m_shown);
    if (m_listening && Kits().ads) Kits().ads->RemoveListener(m_listener);
    m_listening = false;
}

void MinimalAdManager::ShowAdOrSkip()
{
    AdNetwork* ads = Kits().ads;
    if (ads && ads->IsLoaded(PLACEMENT_ID)) {
        ads->Show(PLACEMENT_ID);
        // The reward is left to the RewardedShown subscription; giving it here too would count it
        // twice.
        return;
    }
    GiveReward();
    // Prepares an advert for a later call, after the game has already gone on.
    if (ads) ads->PrepareRewarded(PLACEMENT_ID);
}

void MinimalAdManager::GiveReward()
{
    ++rewardsGiven;
    LogInfo("ads", "Game Continued / Reward Granted!");
}

void MinimalAdManager::Describe(Describer& d)
{
    SG_FIELD(d, PLACEMENT_ID);
    SG_FIELD(d, rewardsGiven);
    SG_OP(d, ShowAdOrSkip);
    SG_OP(d, GiveReward);
}

} // namespace sg
