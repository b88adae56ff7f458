#pragma once
// A rewarded advert that lets the game go on: shown when one is loaded, skipped otherwise. It
// grants nothing: its reward only writes a line, so play goes on whether or not an advert was seen.

#include <string>

#include "platform/component.h"
#include "platform/kits/ad_network.h"

namespace sg {

class MinimalAdManager : public Component {
    SG_COMPONENT(MinimalAdManager)
public:
    std::string PLACEMENT_ID;

    /// Shows the rewarded advert, or goes on without it.
    void ShowAdOrSkip();
    /// Writes "Game Continued / Reward Granted!" to the debug log.
    void GiveReward();
    /// Times GiveReward() has run, for tests and the inspector.
    int rewardsGiven = 0;

    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    AdListener m_listener;
    SubscriptionId m_shown = 0;
    bool m_listening = false;
};

} // namespace sg
