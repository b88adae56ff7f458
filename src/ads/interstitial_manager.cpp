/*
 * Requests, shows and tracks one placement's interstitial through a single surviving instance.
 * Start subscribes to the listener's events before registering it with the network, then asks for
 * the first advert. Those events drive m_loaded and isAdClosed, while a showing asks the network
 * itself whether an advert is ready.
 */
#include "ads/interstitial_manager.h"

#include "platform/services.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace sg {

void InterstitialManager::Awake()
{
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    GetEngine().DontDestroyOnLoad(&gameObject());
}

void InterstitialManager::Start()
{
    if (Instance.get() != this) return;
    AdNetwork* ads = Kits().ads;
    if (!ads) return;
    m_listener.InterstitialLoaded().Subscribe([this](const std::string& where) {
        if (where == placement) m_loaded = true;
    });
    m_listener.InterstitialClosed().Subscribe([this](const std::string& where) {
        if (where == placement) Closed();
    });
    m_listener.Error().Subscribe([this](const std::string& where, const std::string& reason) {
        if (where != placement) return;
        LogInfo("ads", "interstitial error (" + where + "): " + reason);
        // An error ends like a close, so code waiting on isAdClosed is released.
        Closed();
    });
    ads->AddListener(m_listener);
    m_listening = true;
    RequestInterstitial();
}

void InterstitialManager::OnDestroy()
{
    // m_listening is set only after AddListener, so an instance that never registered removes
    // nothing.
    if (m_listening && Kits().ads) Kits().ads->RemoveListener(m_listener);
    m_listening = false;
}

void InterstitialManager::RequestInterstitial()
{
    m_loaded = false;
    if (AdNetwork* ads = Kits().ads) ads->PrepareInterstitial(placement);
}

void InterstitialManager::Closed()
{
    isAdClosed = true;
    // Writes 1 outright rather than restoring an earlier scale.
    GetEngine().clock.timeScale = 1;
    m_loaded = false;
}

void InterstitialManager::ShowInterstitial()
{
    isAdClosed = false;
    AdNetwork* ads = Kits().ads;
    if (ads && ads->IsLoaded(placement)) {
        ads->Show(placement);
        return;
    }
    // Nothing was shown, so no close event follows to set the flag back.
    isAdClosed = true;
    RequestInterstitial();
}

void InterstitialManager::ShowInterstitialAsSoonAsReady() { StartRoutine(WaitAndShow(), "WaitAndShow"); }

Routine InterstitialManager::WaitAndShow()
{
    float elapsed = 0;
    // At 0.25 s a frame, elapsed reaches 8 after 32 waits and the loop ends.
    while (!IsAnyAdReady() && elapsed < kWaitSeconds) {
        // Real time, so a paused game (time scale 0) still gives up.
        elapsed += Time().unscaledDeltaTime;
        co_await NextFrame{};
    }
    ShowInterstitial();
}

bool InterstitialManager::IsAnyAdReady()
{
    AdNetwork* ads = Kits().ads;
    return ads && ads->IsLoaded(placement);
}

void InterstitialManager::Describe(Describer& d)
{
    SG_FIELD(d, isAdClosed);
    SG_FIELD(d, placement);
    d.Computed("loaded", [this] { return FieldValue(m_loaded); });
    d.Computed("ready", [this] { return FieldValue(IsAnyAdReady()); });
    SG_OP(d, ShowInterstitial);
    SG_OP(d, ShowInterstitialAsSoonAsReady);
}

} // namespace sg
