/*
 * Checks that the fake picker raises its event for a pick but not for a colour set from code, and
 * that handlers may unsubscribe while it is raised.
 */
#include "backends/headless/fake_color_picker.h"

#include <gtest/gtest.h>

namespace sg {
namespace {

TEST(FakeColorPicker, EverySubscriberHearsAPickEvenWhenOneLeavesDuringIt)
{
    FakeColorPicker picker;
    std::vector<Color> heard;
    SubscriptionId first = 0;
    // Captured by reference, because the id is assigned only after Subscribe returns.
    first = picker.ColorChanged().Subscribe([&](Color) { picker.ColorChanged().Unsubscribe(first); });
    picker.ColorChanged().Subscribe([&](Color c) { heard.push_back(c); });

    picker.SetColor(Color::Red());
    EXPECT_TRUE(heard.empty()) << "moving the picker from code is not a pick";
    picker.Pick(Color::Green());
    picker.Pick(Color::Black());
    EXPECT_EQ(heard, (std::vector<Color>{Color::Green(), Color::Black()}));
    EXPECT_EQ(picker.ColorChanged().HandlerCount(), 1u);
    EXPECT_EQ(picker.CurrentColor(), Color::Black());
}

} // namespace
} // namespace sg
