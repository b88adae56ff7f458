/*
 * Checks the dashboard clock, first as a plain conversion from local time to text, then in a
 * running scene. There the component finds its clock object, writes the device's time into the
 * label each time it updates, and can hide or show it.
 */
#include "customise/dashboard_readings.h"

#include <gtest/gtest.h>

#include "platform/kits/device.h"
#include "platform/widgets.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

// Hours run from 12 to 11 with leading zeros. Both 0 and 12 must show as 12, and 15 becomes 03.
TEST(DashboardReadings, ClockShowsTwelveHourTimeWithoutMarker)
{
    struct Case {
        int hour, minute;
        const char* shown;
    };
    for (const Case& c : {Case{15, 5, "03:05"}, Case{0, 30, "12:30"}, Case{12, 0, "12:00"}, Case{9, 7, "09:07"},
                          Case{23, 59, "11:59"}}) {
        LocalTime t;
        t.hour = c.hour;
        t.minute = c.minute;
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(DashboardReadings::ClockText(t), c.shown);
    }
}

TEST(DashboardReadings, FindsTheClockOnceItExistsAndShowsTheDeviceTime)
{
    DashboardReadings* readings = nullptr;
    test::VehicleScene scene([&](Scene& s) { readings = s.CreateObject("Dashboard")->AddComponent<DashboardReadings>(); });
    scene.Frames(2);
    EXPECT_EQ(readings->Clock, nullptr);

    // The clock is created after the component has already run, so the search has to be repeated
    // in later frames and not happen just once at the start.
    GameObject* clock = scene.engine->ActiveScene()->CreateObject("DashboadrClock");
    auto* text = clock->AddComponent<Label>();
    ASSERT_TRUE(scene.device.SetNow("2024-03-01 15:05:00"));
    scene.Frames(2);
    EXPECT_EQ(readings->Clock, clock);
    EXPECT_EQ(readings->Time, "03:05");
    EXPECT_EQ(text->text, "03:05");

    readings->OffClock();
    EXPECT_FALSE(clock->ActiveSelf());
    readings->OnClock();
    EXPECT_TRUE(clock->ActiveSelf());
}

} // namespace
} // namespace sg
