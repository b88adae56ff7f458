/*
 * Checks how seconds become the timer's text, then lets a timer run in a vehicle scene and watches
 * the car's top speed. The fixture stores the settings first and raises the speed to 300 only
 * afterwards, so the stored and the current value differ. Running out brings back 220, while
 * destroying the timer early leaves 300.
 */
#include "customise/test_timer.h"

#include <gtest/gtest.h>

#include "customise/suspension_workshop.h"
#include "platform/widgets.h"
#include "world/car_controller.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

TEST(TestTimer, DisplaysMinutesAndSecondsWithTwoDigits)
{
    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case& c : {Case{90, "01:30"}, Case{89.99f, "01:29"}, Case{60, "01:00"}, Case{59.5f, "00:59"},
                          Case{9.5f, "00:09"}, Case{0.2f, "00:00"}, Case{0, "00:00"}, Case{-0.4f, "00:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TestTimer::Display(c.seconds), c.shown);
    }
}

class TestDrive : public ::testing::Test {
protected:
    TestDrive()
        : scene([this](Scene& s) {
              test::CarObject(s)->AddComponent<CarController>();
              workshop = s.CreateObject("Workshop")->AddComponent<SuspensionWorkshop>();
              GameObject* text = s.CreateObject("TimerText");
              text->tag = "TimerTxtTest";
              display = text->AddComponent<Label>();
          })
    {
        workshop->SaveStats();
        scene.Car().SetMaximumSpeed(300);  // tried on the test drive, not bought
        timer = scene.engine->ActiveScene()->CreateObject("TimerTest(Clone)")->AddComponent<TestTimer>();
    }

    // These pointers must stand before scene, since members are initialised in this order: the
    // lambda given to scene fills workshop and display, and their nullptr initialisers would wipe
    // both if they ran later.
    SuspensionWorkshop* workshop = nullptr;
    Label* display = nullptr;
    TestTimer* timer = nullptr;
    test::VehicleScene scene;
};

TEST_F(TestDrive, RevertsTheSettingsNinetySecondsLater)
{
    // 89.5 seconds are left here, shown as 01:29. After 89.4 more, 0.1 is left: the text already
    // reads 00:00 but the speed is still 300.
    scene.Seconds(0.5);
    EXPECT_EQ(display->text, "01:29");
    scene.Seconds(89.4);
    EXPECT_EQ(display->text, "00:00");
    EXPECT_FLOAT_EQ(scene.Car().MaximumSpeed(), 300);
    scene.Seconds(0.2);
    EXPECT_FLOAT_EQ(scene.Car().MaximumSpeed(), 220);
    EXPECT_EQ(scene.engine->FindObjectOfType<TestTimer>(), nullptr);
}

TEST_F(TestDrive, DestroyEndsItWithoutReverting)
{
    scene.Seconds(10);
    timer->Destroy();
    scene.Seconds(100);
    EXPECT_FLOAT_EQ(scene.Car().MaximumSpeed(), 300);
    EXPECT_EQ(scene.engine->FindObjectOfType<TestTimer>(), nullptr);
}

} // namespace
} // namespace sg
