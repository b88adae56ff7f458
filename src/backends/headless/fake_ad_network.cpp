/*
 * Stands in for a real ad network by keeping adverts and listeners in plain vectors and firing the
 * ad events on command. Prepares and shows are recorded as they arrive; under auto-play they also
 * enter two queues, which Poll() turns into the same Load(), Fail() and Finish calls a test can
 * make by hand. Loaded placements sit in one list that Load() fills and Show() consumes. Native
 * adverts go their own way: each holds its request flag until Poll() finds content for its
 * placement.
 */
#include "backends/headless/fake_ad_network.h"

#include <algorithm>

#include "platform/log.h"

namespace sg {

void FakeNativeAd::Deliver(NativeAdContent content)
{
    // Content and flags are in place before the event fires, so a handler can read the advert, and
    // a Load() it makes stays requested for a later Poll().
    m_content = std::move(content);
    m_loaded = true;
    m_loadRequested = false;
    Loaded().Fire();
}

void FakeNativeAd::Fail(const std::string& reason)
{
    m_loadRequested = false;
    Failed().Fire(reason);
}

template <class F> void FakeAdNetwork::ForEachListener(F&& fire)
{
    // A handler may remove its listener while it runs.
    std::vector<AdListener*> listeners = m_listeners;
    // Walks the copy but checks the live list before each call, so a listener removed by an
    // earlier handler is skipped, and one added meanwhile first hears the next event.
    for (AdListener* l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) fire(*l);
}

void FakeAdNetwork::Load(Kind kind, const std::string& placement)
{
    // Keeps one entry per placement: two loads in a row fire the event twice but allow only one
    // Show().
    if (!IsLoaded(placement)) m_loaded.push_back({kind, placement});
    ForEachListener([&](AdListener& l) {
        if (kind == Kind::Interstitial) l.InterstitialLoaded().Fire(placement);
        else l.RewardedLoaded().Fire(placement);
    });
}

void FakeAdNetwork::FinishInterstitial(const std::string& placement)
{
    ForEachListener([&](AdListener& l) { l.InterstitialClosed().Fire(placement); });
}

void FakeAdNetwork::FinishRewarded(const std::string& placement, bool rewarded)
{
    RewardResult result{placement, rewarded};
    ForEachListener([&](AdListener& l) {
        // The reward event comes before the closed event, whose result carries the same verdict.
        if (rewarded) l.RewardedShown().Fire(placement);
        l.RewardedClosed().Fire(result);
    });
}

void FakeAdNetwork::Fail(const std::string& placement, const std::string& reason)
{
    ForEachListener([&](AdListener& l) { l.Error().Fire(placement, reason); });
}

void FakeAdNetwork::SetNativeContent(const std::string& placement, NativeAdContent content)
{
    m_nativeContent.emplace_back(placement, std::move(content));
}

void FakeAdNetwork::Poll()
{
    std::vector<Prepared> toLoad, toFinish;
    // Emptying the queues first means a prepare or show made by a handler below waits for the next
    // Poll() and can't disturb these loops.
    toLoad.swap(m_toLoad);
    toFinish.swap(m_toFinish);
    // Asked once, so one answer governs the whole batch. Skip still loads adverts and only
    // withholds the reward.
    const Outcome outcome = m_outcome ? m_outcome() : Outcome::Complete;
    for (const Prepared& p : toLoad) {
        if (outcome == Outcome::Fail) Fail(p.placement, "no fill");
        else if (outcome != Outcome::NeverLoad) Load(p.kind, p.placement);
    }
    for (const Prepared& p : toFinish) {
        if (p.kind == Kind::Interstitial) FinishInterstitial(p.placement);
        else FinishRewarded(p.placement, outcome != Outcome::Skip);
    }
    std::vector<std::shared_ptr<FakeNativeAd>> ads = m_nativeAds;
    for (auto& ad : ads) {
        // An advert without matching content keeps its request and is tried again at each Poll().
        if (!ad->LoadRequested()) continue;
        for (const auto& [placement, content] : m_nativeContent)
            if (placement == ad->Placement()) {
                ad->Deliver(content);
                break;
            }
    }
}

void FakeAdNetwork::Configure(std::string_view applicationId)
{
    m_applicationId = std::string(applicationId);
    ++m_configures;
}

void FakeAdNetwork::AddListener(AdListener& listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) m_listeners.push_back(&listener);
}

void FakeAdNetwork::RemoveListener(AdListener& listener) { std::erase(m_listeners, &listener); }

void FakeAdNetwork::PrepareInterstitial(std::string_view placement)
{
    m_prepared.push_back({Kind::Interstitial, std::string(placement)});
    if (m_autoPlay) m_toLoad.push_back(m_prepared.back());
}

void FakeAdNetwork::PrepareRewarded(std::string_view placement)
{
    m_prepared.push_back({Kind::Rewarded, std::string(placement)});
    if (m_autoPlay) m_toLoad.push_back(m_prepared.back());
}

bool FakeAdNetwork::IsLoaded(std::string_view placement) const
{
    return std::any_of(m_loaded.begin(), m_loaded.end(), [&](const Prepared& p) { return p.placement == placement; });
}

void FakeAdNetwork::Show(std::string_view placement)
{
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const Prepared& p) { return p.placement == placement; });
    if (it == m_loaded.end()) {
        LogInfo("ads", "nothing loaded to show for " + std::string(placement));
        return;
    }
    // Copied before the erase, which invalidates the iterator; the placement then needs another
    // load before it can be shown again.
    Prepared shown = *it;
    m_loaded.erase(it);
    m_shows.push_back(shown.placement);
    if (m_autoPlay) m_toFinish.push_back(shown);
}

std::shared_ptr<NativeAd> FakeAdNetwork::CreateNativeAd(std::string_view placement)
{
    auto ad = std::make_shared<FakeNativeAd>(std::string(placement));
    m_nativeAds.push_back(ad);
    return ad;
}

} // namespace sg
