#include "world/traffic_wheels.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/physics.h"

namespace sg {
namespace {

// A wheel's front point, as the car sees it, after the wheel has turned from its rest.
Vec3 FrontOf(const GameObject& wheel, const Quat& rest) { return wheel.localRotation * (rest.Inverse() * Vec3{0, 0, 1}); }

TEST(TrafficWheels, BothSidesRollForwardWithTheCarAndFarCarsKeepStill)
{
    struct Case {
        const char* name;
        float speed; ///< m/s along the car's forward
        bool near;   ///< the kit lets its body take part in contacts
        float frontDrops;
    };
    const Case cases[] = {{"forward", 3, true, 1}, {"reversing", -3, true, -1}, {"far away", 3, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Services services;
        Engine engine(services);
        engine.Scenes().Register(0, "Street", [](Scene&) {});
        engine.LoadSceneNow(0);
        GameObject* car = engine.ActiveScene()->CreateObject("Traffic");
        auto* body = car->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->detectCollisions = c.near;
        auto* rolling = car->AddComponent<TrafficWheels>();
        rolling->radius = 0.3f;
        const Quat rests[2] = {Quat::Identity(), Quat::Euler(0, 180, 0)}; // right, and left turned round
        for (int i = 0; i < 2; ++i) {
            GameObject* wheel = engine.ActiveScene()->CreateObject("WheelPos", car);
            wheel->localRotation = rests[i];
            rolling->wheels[std::size_t(i)] = wheel;
        }
        engine.Frame(1.0f / 60);
        body->velocity = car->Forward() * c.speed;
        // A quarter of a turn at most: 0.3 m radius, 3 m/s, a tenth of a second.
        for (int f = 0; f < 6; ++f) engine.Frame(1.0f / 60);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "right" : "left");
            const Vec3 front = FrontOf(*rolling->wheels[std::size_t(i)], rests[i]);
            if (c.frontDrops == 0) EXPECT_NEAR(front.y, 0, 1e-5f);
            else EXPECT_GT(-front.y * c.frontDrops, 0.5f) << "the front of the tyre goes down when rolling forward";
        }
    }
}

} // namespace
} // namespace sg
