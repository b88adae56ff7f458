#pragma once
// The parking course of the levels: while it is shown, the parking judge watches the current
// level's bay and obstacles against its time limit, and the judge's verdict opens the success
// panel with the star display, or the failure panel.

#include <vector>

#include "platform/component.h"
#include "platform/kits/kit_event.h"

namespace sg {

class Label;
class LevelsParking;

class ParkingCourse : public Component {
    SG_COMPONENT(ParkingCourse)
public:
    /// Seconds allowed per level.
    std::vector<float> timeLimits;
    /// Seconds left and collisions so far.
    Label* timeText = nullptr;
    Label* hitsText = nullptr;
    /// The level cycle whose goal is judged.
    LevelsParking* levels = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    void Parked(int stars);
    void TimedOut();
    SubscriptionId m_parked = 0;
    SubscriptionId m_timedOut = 0;
    bool m_subscribed = false;
};

} // namespace sg
