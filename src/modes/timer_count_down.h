#pragma once
// The countdown a timed mission spawns: runs down to 0, shows "mm:ss" on the label tagged
// "TimerTxt", and removes itself 3 s after it ran out.

#include <string>

#include "platform/component.h"

namespace sg {

class Label;

/// `seconds` (clamped at 0) as "mm:ss", each part floored: 90 shows 01:30.
std::string CountdownText(float seconds);

class TimerCountDown : public Component {
    SG_COMPONENT(TimerCountDown)
public:
    /// Seconds left.
    float timeValue = 90;
    /// The label tagged "TimerTxt".
    Label* TxtDisplay = nullptr;

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

private:
    bool m_removing = false;
};

} // namespace sg
