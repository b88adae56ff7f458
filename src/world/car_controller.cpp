/*
 * Links one car object to its kit vehicle for the car's whole life. Awake creates the vehicle;
 * each physics step then burns fuel and measures the rear slip, and each frame passes on input,
 * applies the empty-tank rule and copies the slide state to the DriftManager. The physics step
 * leaves its result in isSliding for the next frame to read. The vehicle is looked up anew each
 * time, so without a kit the per-step work simply ends early.
 */
#include "world/car_controller.h"

#include <cmath>

#include "core/keys.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "world/drift_manager.h"

namespace sg {

namespace {

// Fuel burns at engine speed / kRpmPerFuelUnit x the consumption rate, litres per second.
constexpr float kRpmPerFuelUnit = 10000;
// The empty-tank rule holds the brake until the car has all but stopped.
constexpr float kEmptyTankHoldSpeed = 1;
// The garage hub shows the car on its turntable: the pedals must not drive it off.
constexpr int kGarageScene = 1;

} // namespace

// Pedal and gear choice go to the kit in one call, both read from the store, so call this after
// storing a change.
void RefreshDrivingControls(const SaveStore& store, VehicleKit& kit)
{
    kit.RefreshDrivingControls(store.GetInt(keys::kGasType), store.GetInt(keys::kGearType));
}

// No pointer is kept between calls. A null result covers both a missing kit and a car the kit does
// not know, so callers test it before use.
VehicleController* CarController::Vehicle() const
{
    VehicleKit* kit = Kits().vehicles;
    return kit ? kit->VehicleOf(gameObject()) : nullptr;
}

void CarController::Awake()
{
    VehicleKit* kit = Kits().vehicles;
    if (!kit) {
        LogWarning("vehicle", "no car-controller kit: " + gameObject().name + " stays a plain object");
        return;
    }
    // The newest car to wake takes the player role, so an earlier one can lose it; Update compares
    // before it drives.
    kit->SetPlayerVehicle(&kit->CreateVehicle(gameObject(), design));
}

void CarController::Start() { m_drift = FindObjectOfType<DriftManager>(); }

void CarController::FixedUpdate()
{
    VehicleController* vehicle = Vehicle();
    if (!vehicle) return;
    const float step = Time().deltaTime;
    if (vehicle->UseFuelConsumption()) {
        // At 5000 rpm, a rate of 0.1 and a step of 0.02 s, this burns 5000 / 10000 x 0.1 x 0.02 =
        // 0.001 litres. The clamp matters beyond tidiness: it turns an overshoot below zero into
        // exactly 0, the value the empty-tank rule compares with.
        float litres = vehicle->FuelTank() - vehicle->EngineRpm() / kRpmPerFuelUnit * vehicle->FuelConsumptionRate() * step;
        vehicle->SetFuelTank(Clamp(litres, 0, vehicle->FuelTankCapacity()));
    }

    // A cleared record: a wheel in the air reads no slip.
    WheelHit hit;
    vehicle->GetGroundHit(Wheel::RearRight, hit);
    // The sign only tells the side, so -0.3 and 0.3 both count as 0.3 and exceed the threshold. A
    // slip of exactly 0.25 is not a slide.
    sidewaysSlipRR = std::abs(hit.sidewaysSlip);
    DriftManager* drift = m_drift.get();
    if (sidewaysSlipRR > kSlideThreshold) {
        isSliding = true;
        // Sent on every physics step of a slide, not just on its first; StopDrift likewise repeats
        // on every step without one.
        if (drift) drift->StartDrfit();
    } else {
        isSliding = false;
        if (drift) drift->StopDrift();
    }
}

void CarController::Update()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* vehicle = Vehicle();
    if (!vehicle) return;
    // The kit needs no null test here, because Vehicle() returns a vehicle only when there is a
    // kit. A car that is not the player's gets no input and no empty-tank rule.
    if (kit->PlayerVehicle() == vehicle) {
        DriverInput driver;
        if (Scenes().ActiveBuildIndex() == kGarageScene) {
            // Only the handbrake is set; the other inputs keep the defaults of DriverInput.
            driver.handbrake = 1;
        } else {
            const Input& in = GetInput();
            driver.throttle = in.GetAxis(car_input::kThrottle);
            driver.steer = in.GetAxis(car_input::kSteer);
            driver.brake = in.GetAxis(car_input::kBrake);
            driver.handbrake = in.GetAxis(car_input::kHandbrake);
            driver.nitrous = in.GetButton(car_input::kNitrous);
            driver.gearUp = in.GetButtonDown(car_input::kShiftUp);
            driver.gearDown = in.GetButtonDown(car_input::kShiftDown);
        }
        vehicle->SetDriverInput(driver);
        ApplyEmptyTankRule(*kit, *vehicle);
    }
    // Outside the player test, so any car with a kit vehicle feeds the manager. The slide state
    // comes from the latest physics step, while the speed is read now.
    if (DriftManager* drift = m_drift.get()) {
        drift->isDriftingTemp = isSliding;
        drift->speed = vehicle->SpeedKmh();
    }
}

// Runs each frame while the tank is empty, so the brake follows the speed. m_tankEmpty remembers
// that the rule took hold, which lets the refill branch run once.
void CarController::ApplyEmptyTankRule(VehicleKit& kit, VehicleController& vehicle)
{
    // Only a tank at exactly 0 stops the car: a last drop still runs the engine.
    if (vehicle.FuelTank() == 0.0f) {
        vehicle.SetFuelCut(true);
        vehicle.SetEngineRunning(false);
        if (outOfFuelPanel) outOfFuelPanel->SetActive(true);
        // The brake is held at 20 km/h and let go at 1 km/h or less.
        kit.SetBrakeButtonHeld(vehicle.SpeedKmh() > kEmptyTankHoldSpeed);
        m_tankEmpty = true;
    } else if (m_tankEmpty) {
        // Refilled: the pedal works again, the rule lets go of the brake it held, and the
        // out-of-fuel panel, which would otherwise cover the road for good, goes.
        vehicle.SetFuelCut(false);
        kit.SetBrakeButtonHeld(false);
        if (outOfFuelPanel) outOfFuelPanel->SetActive(false);
        // Without this reset, every later frame with fuel would release the kit's brake button
        // again, even while it is being pressed.
        m_tankEmpty = false;
    }
}

// Asks the kit first, because the car may have woken without one and then has no vehicle to
// remove.
void CarController::OnDestroy()
{
    VehicleKit* kit = Kits().vehicles;
    if (kit && kit->VehicleOf(gameObject())) kit->RemoveVehicle(gameObject());
}

void CarController::Describe(Describer& d)
{
    // Turns a plain float reader into a getter that looks up the vehicle at each read and gives 0
    // without one. It takes a function pointer, so the lambdas passed in must not capture
    // anything.
    auto live = [this](float (*read)(const VehicleController&)) {
        return [this, read]() -> FieldValue {
            const VehicleController* v = Vehicle();
            return v ? read(*v) : 0.0f;
        };
    };
    d.Computed("speed", live([](const VehicleController& v) { return v.SpeedKmh(); }));
    // The whole-number and true-or-false values need their own getters, since the helper handles
    // floats only. Direction falls back to 1, not 0.
    d.Computed("direction", [this]() -> FieldValue {
        const VehicleController* v = Vehicle();
        return v ? v->Direction() : 1;
    });
    d.Computed("gear", [this]() -> FieldValue {
        const VehicleController* v = Vehicle();
        return v ? v->Gear() : 0;
    });
    d.Computed("engineRunning", [this]() -> FieldValue {
        const VehicleController* v = Vehicle();
        return v ? v->EngineRunning() : false;
    });
    d.Computed("lowBeamHeadlights", [this]() -> FieldValue {
        const VehicleController* v = Vehicle();
        return v ? v->LowBeamHeadlights() : false;
    });
    d.Computed("engineRPM", live([](const VehicleController& v) { return v.EngineRpm(); }));
    d.Computed("maxEngineRPM", live([](const VehicleController& v) { return v.MaxEngineRpm(); }));
    d.Computed("maxspeed", live([](const VehicleController& v) { return v.MaximumSpeed(); }));
    d.Computed("maxEngineTorque", live([](const VehicleController& v) { return v.MaxEngineTorque(); }));
    d.Computed("brakeTorque", live([](const VehicleController& v) { return v.BrakeTorque(); }));
    d.Computed("fuelTank", live([](const VehicleController& v) { return v.FuelTank(); }));
    d.Computed("fuelTankCapacity", live([](const VehicleController& v) { return v.FuelTankCapacity(); }));
    d.Computed("turboBoost", live([](const VehicleController& v) { return v.TurboBoost(); }));
    d.Computed("nosLevel", live([](const VehicleController& v) { return v.NosLevel(); }));
    d.Computed("damage", live([](const VehicleController& v) { return v.Damage(); }));
    d.Computed("suspensionDistanceFL", live([](const VehicleController& v) { return v.SuspensionDistance(Wheel::FrontLeft); }));
    d.Computed("suspensionDistanceFR", live([](const VehicleController& v) { return v.SuspensionDistance(Wheel::FrontRight); }));
    d.Computed("suspensionDistanceRL", live([](const VehicleController& v) { return v.SuspensionDistance(Wheel::RearLeft); }));
    d.Computed("suspensionDistanceRR", live([](const VehicleController& v) { return v.SuspensionDistance(Wheel::RearRight); }));
    // Offsets are published for the two left wheels, while suspension distance covers all four.
    d.Computed("wheelOffsetFL", live([](const VehicleController& v) { return v.WheelOffset(Wheel::FrontLeft); }));
    d.Computed("wheelOffsetRL", live([](const VehicleController& v) { return v.WheelOffset(Wheel::RearLeft); }));
    SG_FIELD(d, sidewaysSlipRR);
    SG_FIELD(d, isSliding);
    SG_FIELD(d, outOfFuelPanel);
}

} // namespace sg
