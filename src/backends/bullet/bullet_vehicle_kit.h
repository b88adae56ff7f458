#pragma once
// The car-controller kit on Bullet, the same headless and on the desktop. Its world steps in the
// engine's physics stepper; the scene's solid colliders that have no Rigidbody become static
// bodies (a ground plane at height 0 stands in while there are none); the contacts of its cars
// and their wheels reach the engine's trigger and collision callbacks.

#include <memory>
#include <string>
#include <vector>

#include "platform/kits/vehicle_kit.h"

namespace sg {

class Engine;

class BulletVehicleKit final : public VehicleKit {
public:
    BulletVehicleKit();
    ~BulletVehicleKit() override;
    BulletVehicleKit(const BulletVehicleKit&) = delete;
    BulletVehicleKit& operator=(const BulletVehicleKit&) = delete;

    /// Steps with the engine's physics and watches its scenes from now on. The engine must not
    /// step once the kit is gone; a program keeps the kit alive longer than its engine.
    void Attach(Engine& engine);
    /// One physics step of `dt` seconds: the cars' forces, the world, the car objects, the contacts.
    void Step(float dt);

    // ---- what the kit holds; for tests and the inspector ----
    int VehicleCount() const;
    /// Static bodies mirrored from the scene's colliders and in the world (the plane not counted).
    int StaticBodyCount() const;
    bool GroundPlaneInUse() const;
    bool SceneSirens() const;
    bool SirenOn(const GameObject& siren) const;
    int GasType() const;
    int GearType() const;
    /// Wheel model fitted last on a vehicle, -1 for its design wheels.
    int FittedWheels(const VehicleController& vehicle) const;
    /// The driving-behaviour presets by index.
    static std::vector<std::string> BehaviourPresetNames();
    /// The changeable wheel models by index.
    static std::vector<std::string> WheelModelNames();

    VehicleController& CreateVehicle(GameObject& car, const VehicleDesign& design) override;
    void RemoveVehicle(GameObject& car) override;
    VehicleController* VehicleOf(const GameObject& car) const override;
    VehicleController* PlayerVehicle() const override;
    void SetPlayerVehicle(VehicleController* vehicle) override;
    void ResetToReference(VehicleController& vehicle) override;
    void SetReferenceVehicles(std::vector<VehicleSettings> vehicles, int selected) override;
    int ChangeableWheelCount() const override;
    void ChangeWheels(VehicleController& vehicle, int index) override;

    bool AutomaticGears() const override;
    void SetAutomaticGears(bool on) override;
    int SteeringControlType() const override;
    void SetSteeringControlType(int type) override;
    int BehaviourPreset() const override;
    void SetBehaviourPreset(int index) override;

    void RefreshDrivingControls(int gasType, int gearType) override;
    void SetBrakeButtonHeld(bool held) override;
    bool BrakeButtonHeld() const override;
    void SetDashboardLights(bool on) override;
    bool DashboardLights() const override;
    void SetSceneSirens(bool on) override;
    void SetSiren(GameObject& siren, bool on) override;

    float CameraHeight() const override;
    void SetCameraHeight(float metres) override;
    float CameraDistance() const override;
    void SetCameraDistance(float metres) override;
    ChaseCameraMode CameraMode() const override;
    void SetCameraMode(ChaseCameraMode mode) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace sg
