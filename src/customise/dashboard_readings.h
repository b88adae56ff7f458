#pragma once
// The car-controller kit's dashboard readings of the driving HUD: speed and gear of the player's
// car, the dashboard clock, and the hit indicator that road events and missions show and hide.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Image;
class Label;
struct LocalTime;

class DashboardReadings : public Component {
    SG_COMPONENT(DashboardReadings)
public:
    /// Name of the clock object in the car's dashboard, looked up until one exists.
    static constexpr std::string_view kClockObjectName = "DashboadrClock";

    /// The clock's text object in the dashboard (it carries a Label).
    Ref<GameObject> Clock;
    /// The time last shown, "hh:mm".
    std::string Time;
    /// Hit indicator, shown and hidden by road events and missions.
    Image* HitImg = nullptr;
    /// Optional readouts of the player's car: speed in whole km/h, and the gear ("R", "N", "1"..).
    Label* speedText = nullptr;
    Label* gearText = nullptr;

    /// Shows the clock.
    void OnClock();
    /// Hides the clock.
    void OffClock();
    void Update() override;
    void Describe(Describer& d) override;

    /// The clock's text of a local time: the 12-hour clock's hours and the minutes, two digits
    /// each, no morning or afternoon marker (15:05 reads "03:05").
    static std::string ClockText(const LocalTime& time);
};

} // namespace sg
