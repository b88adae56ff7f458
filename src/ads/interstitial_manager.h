#pragma once
// Full-screen interstitial adverts of one placement, for the whole run (the first scene that
// holds one keeps it). Nothing loaded never blocks the game: a showing request asks for a new
// advert and returns, and the wait-and-show routine gives up after 8 seconds.

#include <string>

#include "platform/component.h"
#include "platform/kits/ad_network.h"

namespace sg {

class InterstitialManager : public Component {
    SG_COMPONENT(InterstitialManager)
public:
    static constexpr float kWaitSeconds = 8.0f;

    inline static Ref<InterstitialManager> Instance;
    /// False from a showing request until the advert has closed or failed.
    bool isAdClosed = true;
    std::string placement;

    /// Shows the loaded advert now, or asks for another.
    void ShowInterstitial();
    /// Shows the advert in the first frame it is loaded, or after 8 s tries ShowInterstitial anyway.
    void ShowInterstitialAsSoonAsReady();
    bool IsAnyAdReady();
    /// Whether the manager holds a loaded advert.
    bool IsLoaded() const { return m_loaded; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    void RequestInterstitial();
    void Closed();
    Routine WaitAndShow();
    AdListener m_listener;
    bool m_listening = false;
    bool m_loaded = false;
};

} // namespace sg
