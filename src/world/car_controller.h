#pragma once
// The player's vehicle controller on the car's root: makes the car a vehicle of the car-controller
// kit with its model's design values, drives it from the player's input while it is the kit's
// player vehicle, and carries the game's extensions: fuel use, the empty-tank rule and the drift
// feed of the scene's DriftManager. Scripts and the inspector read the car through its fields.

#include <string_view>

#include "platform/component.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/object_ref.h"

namespace sg {

class DriftManager;
class SaveStore;

/// Has the kit's on-screen driving controls show the pedal and gear controls of the stored
/// "GasType" and "GearType" choices.
void RefreshDrivingControls(const SaveStore& store, VehicleKit& kit);

/// The named input axes and buttons the player's car reads.
namespace car_input {
inline constexpr std::string_view kThrottle = "throttle";
inline constexpr std::string_view kSteer = "steer";
inline constexpr std::string_view kBrake = "brake";
inline constexpr std::string_view kHandbrake = "handbrake";
inline constexpr std::string_view kNitrous = "nitrous";
inline constexpr std::string_view kShiftUp = "shiftUp";
inline constexpr std::string_view kShiftDown = "shiftDown";
} // namespace car_input

class CarController : public Component {
    SG_COMPONENT(CarController)
public:
    /// A sideways slip of the rear-right wheel above this (radians, absolute) is a slide.
    static constexpr float kSlideThreshold = 0.25f;

    /// What the car model is built with; the kit reads it when the car wakes.
    VehicleDesign design;
    /// The rear-right wheel's absolute sideways slip in the last physics step; 0 in the air.
    float sidewaysSlipRR = 0;
    /// The car slides: the rear-right slip was above kSlideThreshold in the last physics step.
    bool isSliding = false;
    /// Shown while the tank is empty: the driving-scene loader's out-of-fuel panel, when it wires one.
    GameObject* outOfFuelPanel = nullptr;

    /// The kit's vehicle of this car, or null without a kit.
    VehicleController* Vehicle() const;

    /// Creates the kit vehicle and takes it as the kit's player vehicle.
    void Awake() override;
    /// Finds the scene's DriftManager.
    void Start() override;
    /// Every physics step: fuel use, then the drift feed.
    void FixedUpdate() override;
    /// Every frame: the driver's input (none in the garage hub, where the car stands parked on its
    /// turntable), the empty-tank rule, the copy into the DriftManager.
    void Update() override;
    /// Removes the kit vehicle with the car.
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    void ApplyEmptyTankRule(VehicleKit& kit, VehicleController& vehicle);

    Ref<DriftManager> m_drift;
    bool m_tankEmpty = false;
};

} // namespace sg
