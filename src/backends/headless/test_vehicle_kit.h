/*
 * Keeps what callers set in plain members and hands it back through getters, so a test can drive
 * the game and then compare the state. Vehicles enter through CreateVehicle() and are owned by the
 * map, while the player vehicle is only a borrowed pointer into whatever the caller passed.
 * Camera, light, brake and gear values are stored just as given; the steering type and the fitted
 * wheels are range checked first.
 */
#pragma once
// The car-controller kit without physics: ScriptedVehicles by car object, and every shared
// setting and on-screen control kept as inspectable state.

#include <map>
#include <memory>
#include <vector>

#include "backends/headless/scripted_vehicle.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

class TestVehicleKit : public VehicleKit {
public:
    // ---- set up by tests and the runner ----
    /// The settings ResetToReference() puts on a vehicle when no reference list was given.
    void SetReferenceSettings(const VehicleSettings& settings) { m_reference = settings; }
    // ChangeWheels() accepts the indices from 0 to count - 1, so this has to be set before the
    // game can change wheels.
    void SetChangeableWheelCount(int count) { m_changeableWheels = count; }
    /// The scripted vehicle of a car object, or null.
    ScriptedVehicle* ScriptedVehicleOf(const GameObject& car) const;

    // ---- what the game did ----
    int GasType() const { return m_gasType; }
    int GearType() const { return m_gearType; }
    // Counts the calls to RefreshDrivingControls(), including those that repeat the same gas and
    // gear types.
    int DrivingControlRefreshes() const { return m_controlRefreshes; }
    bool SceneSirens() const { return m_sceneSirens; }
    /// Whether the siren on that object was last switched on.
    bool SirenOn(const GameObject& siren) const;

    VehicleController& CreateVehicle(GameObject& car, const VehicleDesign& design) override;
    void RemoveVehicle(GameObject& car) override;
    // Hands out the same object as ScriptedVehicleOf(), seen through the kit's interface; null for
    // a car that has no vehicle here.
    VehicleController* VehicleOf(const GameObject& car) const override { return ScriptedVehicleOf(car); }
    VehicleController* PlayerVehicle() const override { return m_player; }
    // Stores the pointer without taking ownership or checking that the vehicle came from this kit.
    // Null means no player vehicle.
    void SetPlayerVehicle(VehicleController* vehicle) override { m_player = vehicle; }
    void ResetToReference(VehicleController& vehicle) override;
    void SetReferenceVehicles(std::vector<VehicleSettings> vehicles, int selected) override;
    int ChangeableWheelCount() const override { return m_changeableWheels; }
    void ChangeWheels(VehicleController& vehicle, int index) override;

    bool AutomaticGears() const override { return m_automaticGears; }
    void SetAutomaticGears(bool on) override { m_automaticGears = on; }
    int SteeringControlType() const override { return m_steeringControlType; }
    void SetSteeringControlType(int type) override;
    int BehaviourPreset() const override { return m_behaviourPreset; }
    // Any index is kept, unlike SetSteeringControlType(), which ignores types out of range.
    void SetBehaviourPreset(int index) override { m_behaviourPreset = index; }

    void RefreshDrivingControls(int gasType, int gearType) override;
    void SetBrakeButtonHeld(bool held) override { m_brakeHeld = held; }
    bool BrakeButtonHeld() const override { return m_brakeHeld; }
    void SetDashboardLights(bool on) override { m_dashboardLights = on; }
    bool DashboardLights() const override { return m_dashboardLights; }
    void SetSceneSirens(bool on) override { m_sceneSirens = on; }
    void SetSiren(GameObject& siren, bool on) override { m_sirens.Set(siren, on); }

    float CameraHeight() const override { return m_cameraHeight; }
    void SetCameraHeight(float metres) override { m_cameraHeight = metres; }
    float CameraDistance() const override { return m_cameraDistance; }
    void SetCameraDistance(float metres) override { m_cameraDistance = metres; }
    ChaseCameraMode CameraMode() const override { return m_cameraMode; }
    void SetCameraMode(ChaseCameraMode mode) override { m_cameraMode = mode; }

private:
    // Owns the vehicles. The keys are only compared as addresses, so a car should be passed to
    // RemoveVehicle() before it is destroyed, or its entry stays behind.
    std::map<const GameObject*, std::unique_ptr<ScriptedVehicle>> m_vehicles;
    RefSet<GameObject> m_sirens;
    // Borrowed; RemoveVehicle() resets it when the vehicle it points to goes away.
    VehicleController* m_player = nullptr;
    // Used only while m_references is empty; a list given later takes precedence over it.
    VehicleSettings m_reference;
    std::vector<VehicleSettings> m_references;
    // Kept as given, even out of range; ResetToReference() checks it at each use, so list and
    // index need not agree here.
    int m_selectedReference = -1;
    int m_changeableWheels = 0;
    bool m_automaticGears = true;
    int m_steeringControlType = 0;
    int m_behaviourPreset = 0;
    int m_gasType = 0;
    int m_gearType = 0;
    int m_controlRefreshes = 0;
    bool m_brakeHeld = false;
    bool m_dashboardLights = false;
    bool m_sceneSirens = false;
    float m_cameraHeight = 2;
    float m_cameraDistance = 6;
    ChaseCameraMode m_cameraMode = ChaseCameraMode::ThirdPerson;
};

} // namespace sg
