/*
 * Drives a simulated car through a small parking course and checks what the judge reports: stars
 * by the number of bumps, no award for a car half in or still rolling, and a single timeout.
 * Course builds the scene, attaches the judge and records its two events in stars and timeouts;
 * the tests then move the car, let simulated time pass and read those fields.
 */
#include <gtest/gtest.h>

#include <optional>

#include "backends/parking/course_judge.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

// A bay 10 m ahead of a car on the scripted kit, a cone on each side of the way in.
struct Course {
    CourseJudge judge;
    std::optional<test::VehicleScene> scene;
    GameObject* car = nullptr;
    std::optional<int> stars;
    int timeouts = 0;

    Course()
    {
        // The callback fills car while the scene is being built, so the pointer is set before the
        // kit makes a vehicle of it below.
        scene.emplace([this](Scene& s) {
            car = test::CarObject(s);
            GameObject* bay = s.CreateObject("Bay");
            bay->localPosition = {0, 0, 10};
            auto* box = bay->AddComponent<Collider>();
            box->isTrigger = true;
            box->size = {3, 2, 6};
            GameObject* obstacles = s.CreateObject("Obstacles");
            for (float x : {-3.0f, 3.0f}) {
                GameObject* cone = s.CreateObject("Cone", obstacles);
                cone->localPosition = {x, 0.35f, 4};
                cone->AddComponent<Collider>()->size = {0.4f, 0.7f, 0.4f};
            }
        });
        scene->kit.SetPlayerVehicle(&scene->kit.CreateVehicle(*car, VehicleDesign{}));
        judge.Attach(*scene->engine);
        judge.SetCourse(scene->engine->Find("Bay"), scene->engine->Find("Obstacles"));
        // Both handlers capture this, so a Course has to stay at the address where it was built.
        judge.Parked().Subscribe([this](int s) { stars = s; });
        judge.TimedOut().Subscribe([this] { ++timeouts; });
    }
    void Place(Vec3 at)
    {
        car->localPosition = at;
        scene->Frames(2);
    }
};

TEST(CourseJudge, StarsFollowTheBumpsOnTheWayIn)
{
    struct Case {
        int bumps, stars;
    };
    // Two bumps already cost two stars, and the case with three shows that the count stops at one
    // star.
    for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{3, 1}}) {
        SCOPED_TRACE(c.bumps);
        Course course;
        course.judge.Begin(60);
        for (int i = 0; i < c.bumps; ++i) {
            // Into the left cone and back out: one contact each time.
            course.Place({-2.2f, 0, 4});
            course.Place({0, 0, 0});
        }
        EXPECT_EQ(course.judge.Collisions(), c.bumps);
        course.Place({0, 0, 10});
        course.scene->Seconds(0.6);
        ASSERT_TRUE(course.stars.has_value());
        EXPECT_EQ(*course.stars, c.stars);
        EXPECT_FALSE(course.judge.IsJudging());
    }
}

TEST(CourseJudge, HalfInTheBayOrStillRollingIsNotParked)
{
    Course course;
    course.judge.Begin(60);
    // The bay is 6 long around z 10 and so begins at z 7; at 6.5 the car's origin is still
    // outside.
    course.Place({0, 0, 6.5f}); // the rear sticks out of the bay
    course.scene->Seconds(1);
    EXPECT_FALSE(course.stars.has_value());
    course.Place({0, 0, 10});
    course.scene->Car().SetSpeedKmh(5);
    course.scene->Seconds(1);
    EXPECT_FALSE(course.stars.has_value());
    course.scene->Car().SetSpeedKmh(0);
    course.scene->Seconds(0.6);
    EXPECT_EQ(course.stars, 3);
}

TEST(CourseJudge, TheTimeLimitEndsTheLevelOnceAndStandsStillInAPausedWorld)
{
    Course course;
    course.judge.Begin(5);
    course.scene->engine->clock.timeScale = 0;
    // Ten seconds is twice the limit, so a judge counting unscaled time would have run out here.
    course.scene->Seconds(10);
    EXPECT_NEAR(course.judge.TimeLeft(), 5, 1e-3);
    course.scene->engine->clock.timeScale = 1;
    course.scene->Seconds(5.1);
    EXPECT_EQ(course.timeouts, 1);
    EXPECT_EQ(course.judge.TimeLeft(), 0);
    // Parking after the time is up wins nothing.
    course.Place({0, 0, 10});
    course.scene->Seconds(1);
    EXPECT_FALSE(course.stars.has_value());
    EXPECT_EQ(course.timeouts, 1);
}

} // namespace
} // namespace sg
