#pragma once
// Advertising settings and the version check, asked of the web service when the scene starts: the
// interstitial and rewarded advert units are stored as received, and a newer version number shows
// the update panel.

#include "online/web_service.h"

namespace sg {

class SystemMessage : public WebServiceClient {
    SG_COMPONENT(SystemMessage)
public:
    /// Tells the player a newer version exists; hidden until the version check shows it.
    GameObject* _updatePnl = nullptr;
    /// The version number of this build.
    int _version = 0;

    /// Starts getInt, getRew and getTO, in this order; they complete in any order.
    void Start() override;
    void Describe(Describer& d) override;

private:
    /// Stores the interstitial advert unit under "InterstitialAdUnit", exactly as received.
    Routine getInt();
    /// Stores the rewarded advert unit under "RewardAdUnit", exactly as received.
    Routine getRew();
    /// Shows the update panel when the service's version number is above `_version`.
    Routine getTO();
};

} // namespace sg
