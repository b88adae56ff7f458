#pragma once
// The tuning test drive's countdown: 90 seconds with the workshop's unsaved settings, shown as
// "mm:ss"; then the stored settings come back and the timer removes itself.

#include <string>

#include "platform/component.h"

namespace sg {

class Label;
class SuspensionWorkshop;

class TestTimer : public Component {
    SG_COMPONENT(TestTimer)
public:
    /// Tag of the text object that shows the countdown.
    static constexpr std::string_view kDisplayTag = "TimerTxtTest";

    /// Seconds left.
    float timeValue = 90;
    /// The countdown's text, found by kDisplayTag at start.
    Label* TxtDisplay = nullptr;
    /// The scene's workshop, found at start.
    SuspensionWorkshop* workshop = nullptr;

    void Start() override;
    void Update() override;
    /// Removes the timer without reverting the settings.
    void Destroy();
    void Describe(Describer& d) override;

    /// The display of a number of seconds left: minutes and seconds, two digits each; negative
    /// values show as 00:00.
    static std::string Display(float seconds);
};

} // namespace sg
