#pragma once
// Configures the ad network once for the whole run. The first scene that holds one keeps it;
// a later one removes itself.

#include <string>

#include "platform/component.h"

namespace sg {

class AdInitializer : public Component {
    SG_COMPONENT(AdInitializer)
public:
    /// The application's identifier at the network (a UUID text).
    std::string applicationId;
    inline static Ref<AdInitializer> Instance;

    void Awake() override;
    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
