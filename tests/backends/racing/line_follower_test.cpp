#include <gtest/gtest.h>

#include "backends/racing/waypoint_racer.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

// A driver at the origin facing +z (the way on), and the cars around it.
struct Road {
    GameObject* car = nullptr;
    test::VehicleScene scene{[this](Scene& s) { car = s.CreateObject("Driver"); }};
};

TEST(LineFollower, SeesOnlyTheNearestCarInItsPathAhead)
{
    Road road;
    struct Case {
        const char* what;
        std::vector<LineFollower::Blocker> cars;
        float speedKmh;
        bool inTheWay;
        float z;
    };
    const Case cases[] = {
        {"itself", {{{0, 0, 0}, 50}}, 50, false, 0},
        {"straight ahead", {{{0.5f, 0, 10}, 40}}, 50, true, 10},
        {"in the next lane", {{{3.5f, 0, 10}, 40}}, 50, false, 0},
        {"behind", {{{0, 0, -8}, 60}}, 50, false, 0},
        {"the nearer of two", {{{0, 0, 20}, 40}, {{-1, 0, 12}, 30}}, 100, true, 12},
        {"beyond what a standing car watches", {{{0, 0, 20}, 0}}, 0, false, 0},
        {"as far, watched at speed", {{{0, 0, 20}, 0}}, 100, true, 20},
    };
    for (const Case& c : cases) {
        const auto ahead = LineFollower::CarInTheWay(*road.car, c.speedKmh, c.cars);
        EXPECT_EQ(ahead.has_value(), c.inTheWay) << c.what;
        if (ahead && c.inTheWay) EXPECT_NEAR(ahead->position.z, c.z, 1e-3f) << c.what;
    }
}

TEST(LineFollower, PullsOutBesideACarInTheWayAndDoesNotRunIntoIt)
{
    Road road;
    LineFollower follow{{{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, 150};
    const DriverInput free = follow.Drive(*road.car, 60);
    EXPECT_NEAR(free.steer, 0, 1e-3f);
    EXPECT_GT(free.throttle, 0.9f);

    // A slower car just ahead, a little to the right: out to the left, and no faster than it.
    const LineFollower::Blocker slow{{0.8f, 0, 7}, 40};
    const DriverInput blocked = follow.Drive(*road.car, 60, &slow);
    EXPECT_LT(blocked.steer, -0.1f);
    EXPECT_EQ(blocked.throttle, 0);
    EXPECT_GT(blocked.brake, 0);
}

TEST(LineFollower, HoldsACarWithoutSelectingReverse)
{
    // A brake pressed at a standstill reverses an automatic: a standing car is held on the
    // handbrake, a rolling one braked as well.
    const DriverInput standing = LineFollower::Hold(0.5f);
    EXPECT_EQ(standing.brake, 0);
    EXPECT_EQ(standing.handbrake, 1);
    EXPECT_EQ(standing.throttle, 0);
    EXPECT_EQ(LineFollower::Hold(20).brake, 1);
}

} // namespace
} // namespace sg
