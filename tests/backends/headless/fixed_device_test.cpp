/*
 * Checks the fixed clock: parsing local times, refusing bad ones and moving forward by game time.
 */
#include "backends/headless/fixed_device.h"

#include <gtest/gtest.h>

namespace sg {
namespace {

TEST(FixedDevice, ParsesLocalTimesWithTheirWeekday)
{
    struct Case {
        const char* text;
        int weekday;
        int hour12;
    };
    // Weekdays count from Sunday as 0, so Tuesday 5 March 2024 is 2. Midnight and noon both read
    // 12 on the 12-hour clock.
    for (Case c : {Case{"2024-03-05 15:07:09", 2, 3}, Case{"2000-02-29T00:00:00", 2, 12}, Case{"1970-01-01 12:30:00", 4, 12},
                   Case{"2023-12-31 23:59:59", 0, 11}}) {
        SCOPED_TRACE(c.text);
        auto t = FixedDevice::ParseLocalTime(c.text);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->weekday, c.weekday);
        EXPECT_EQ(t->Hour12(), c.hour12);
    }
    auto t = FixedDevice::ParseLocalTime("2024-03-05 15:07:09");
    EXPECT_EQ(*t, (LocalTime{2024, 3, 5, 15, 7, 9, 2}));
}

TEST(FixedDevice, RefusesImpossibleTimes)
{
    // 1900 was no leap year, as it divides by 100 but not by 400, while 29 February 2000 is
    // accepted above.
    for (const char* bad : {"2023-02-29 10:00:00", "1900-02-29 10:00:00", "2024-13-01 10:00:00", "2024-04-31 10:00:00",
                            "2024-01-01 24:00:00", "2024-1-01 10:00:00", "2024-01-01", "2024-01-01 10:00:00Z"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(FixedDevice::ParseLocalTime(bad));
    }
    FixedDevice device;
    LocalTime before = device.LocalNow();
    EXPECT_FALSE(device.SetNow("tomorrow"));
    EXPECT_EQ(device.LocalNow(), before);
}

TEST(FixedDevice, AdvancesByGameTimeAcrossTheYear)
{
    FixedDevice device;
    ASSERT_TRUE(device.SetNow("2023-12-31 23:59:59"));
    for (int frame = 0; frame < 59; ++frame) device.Advance(1.0 / 60.0);
    EXPECT_EQ(device.LocalNow().second, 59) << "59 frames are less than a second";
    // The sixtieth step completes the second, and rounding in the summed fractions must not hold
    // it back.
    device.Advance(1.0 / 60.0);
    EXPECT_EQ(device.LocalNow(), (LocalTime{2024, 1, 1, 0, 0, 0, 1}));
    // January's 31 days and the leap February's 29 make 60, which leads to 1 March, a Friday.
    device.Advance(60.0 * 86400);
    EXPECT_EQ(device.LocalNow(), (LocalTime{2024, 3, 1, 0, 0, 0, 5}));
}

} // namespace
} // namespace sg
