/*
 * Keeps one initializer alive across scenes and hands its applicationId to the ad network. Start
 * checks the instance again, so a rejected duplicate configures nothing, and a missing network is
 * skipped.
 */
#include "ads/ad_initializer.h"

#include "platform/services.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/ad_network.h"

namespace sg {

void AdInitializer::Awake()
{
    if (Instance && Instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    GetEngine().DontDestroyOnLoad(&gameObject());
}

void AdInitializer::Start()
{
    if (Instance.get() != this) return;
    if (AdNetwork* ads = Kits().ads) ads->Configure(applicationId);
}

void AdInitializer::Describe(Describer& d) { SG_FIELD(d, applicationId); }

} // namespace sg
