#pragma once
// A real engine with the scriptable car-controller kit, for the tests of the components that
// drive, fuel and tune the player's car. Time moves only by whole frames.

#include <cmath>
#include <functional>
#include <memory>

#include "backends/headless/fixed_device.h"
#include "backends/headless/test_vehicle_kit.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace sg::test {

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr const char* kCarName = "Pride(Clone)";

class VehicleScene {
public:
    /// Builds scene 0 with `build` and starts it.
    explicit VehicleScene(std::function<void(Scene&)> build)
    {
        Services services;
        services.vehicles = &kit;
        services.device = &device;
        engine = std::make_unique<Engine>(services);
        engine->clock.fixedDeltaTime = kStep;
        engine->Scenes().Register(0, "Test", std::move(build));
        engine->LoadSceneNow(0);
        Frames(1);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine->Frame(kStep);
    }
    void Seconds(double s) { Frames(int(std::lround(s / kStep))); }

    /// The scripted vehicle of the car object named kCarName.
    ScriptedVehicle& Car() { return *kit.ScriptedVehicleOf(*engine->Find(kCarName)); }

    TestVehicleKit kit;  // outlives the engine
    FixedDevice device;
    std::unique_ptr<Engine> engine;
};

/// A car object with a body collider and a rigidbody, tagged "Player".
inline GameObject* CarObject(Scene& scene, Vec3 position = {})
{
    GameObject* car = scene.CreateObject(kCarName);
    car->tag = "Player";
    car->localPosition = position;
    car->AddComponent<Rigidbody>();
    auto* body = car->AddComponent<Collider>();
    body->center = {0, 0.8f, 0};
    body->size = {1.8f, 1.0f, 4.3f};
    return car;
}

} // namespace sg::test
