/*
 * Stands in for a simulated vehicle by storing what it is told and giving it back. Tests set the
 * values that physics would produce, the game works through the overridden interface, and tests
 * then read what the game did. Tuning values sit in one settings copy, wheel values in a list with
 * one entry per wheel, and the remaining state in separate fields. The fields do not act on each
 * other over time: no fuel burns, no speed changes and no limit is enforced unless a caller sets
 * the value.
 */
#pragma once
// A kit vehicle without physics: every value is a plain field that the game's operations change
// and that tests and the script runner set directly (speed, rpm, slip, boost).

#include <string>
#include <vector>

#include "platform/kits/vehicle_kit.h"
#include "platform/object_ref.h"

namespace sg {

// One-line accessors are defined here; operations that look up a wheel, cover an axle or change
// several fields are in the source file.
class ScriptedVehicle : public VehicleController {
public:
    // The design is copied, so later tuning does not reach back into it. Without an object,
    // Object() returns null.
    explicit ScriptedVehicle(std::string objectName, const VehicleDesign& design = {}, GameObject* object = nullptr);

    // ---- what physics would produce; set by tests ----
    void SetSpeedKmh(float kmh) { m_speedKmh = kmh < 0 ? -kmh : kmh; }
    // Zero counts as forward: 0 gives 1, and -5 gives -1.
    void SetDirection(int direction) { m_direction = direction < 0 ? -1 : 1; }
    // Not held to MaxEngineRpm, so a test can set a value above the limit.
    void SetEngineRpm(float rpm) { m_engineRpm = rpm; }
    void SetWheelSidewaysSlip(Wheel wheel, float slip);
    /// A wheel in the air reports no ground contact; every wheel starts on the ground.
    void SetWheelGrounded(Wheel wheel, bool grounded);
    void SetGear(int gear) { m_gear = gear; }
    // Whether a flame is visible right now. SetExhaustFlame, which switches the feature, and
    // SetPreviewExhaustFlame each have a flag of their own, and none of the three changes another.
    void SetExhaustFlameShowing(bool showing) { m_flameShowing = showing; }
    void SetTurboBoost(float psi) { m_turboBoost = psi; }
    void SetNosLevel(float level) { m_nosLevel = level; }
    // Changes only the capacity; the fuel in the tank stays as it was.
    void SetFuelTankCapacity(float litres) { m_fuelTankCapacity = litres; }
    /// Body damage 0..1; Repair() clears it.
    void SetDamage(float damage) { m_damage = damage; }

    // ---- what the game did; read by tests ----
    int RepairCount() const { return m_repairs; }
    // The interface below offers only the setter, so this getter is how a test sees the switch.
    bool PreviewSmoke() const { return m_previewSmoke; }
    bool PreviewExhaustFlame() const { return m_previewExhaustFlame; }
    // A default-constructed position until the first Teleport.
    Vec3 TeleportPosition() const { return m_position; }
    Quat TeleportRotation() const { return m_rotation; }
    /// Index of the wheel model fitted last, -1 for the design wheels.
    int FittedWheels() const { return m_fittedWheels; }
    // Just records the index; the wheel values in m_wheels are not changed.
    void SetFittedWheels(int index) { m_fittedWheels = index; }

    std::string ObjectName() const override { return m_objectName; }
    GameObject* Object() const override { return m_object.get(); }

    float SpeedKmh() const override { return m_speedKmh; }
    int Direction() const override { return m_direction; }
    bool GetGroundHit(Wheel wheel, WheelHit& hit) const override;
    // The input is stored as given and moves nothing; speed and direction change only through
    // their own calls.
    void SetDriverInput(const DriverInput& input) override { m_input = input; }
    DriverInput GetDriverInput() const override { return m_input; }
    // Only a flag: a frozen vehicle still accepts Teleport, speed and input.
    void SetFrozen(bool frozen) override { m_frozen = frozen; }
    bool IsFrozen() const override { return m_frozen; }
    void Teleport(const Vec3& position, const Quat& rotation) override;
    void Repair() override;
    float Damage() const override { return m_damage; }

    float EngineRpm() const override { return m_engineRpm; }
    int Gear() const override { return m_gear; }
    float MaxEngineRpm() const override { return m_s.maxEngineRpm; }
    // Like the other tuning setters, this writes to the vehicle's own copy in m_s without a range
    // check.
    void SetMaxEngineRpm(float rpm) override { m_s.maxEngineRpm = rpm; }
    float MaxEngineTorque() const override { return m_s.maximumTorque; }
    void SetMaxEngineTorque(float torque) override { m_s.maximumTorque = torque; }
    float BrakeTorque() const override { return m_s.maximumBrake; }
    void SetBrakeTorque(float torque) override { m_s.maximumBrake = torque; }
    float MaximumSpeed() const override { return m_s.maximumSpeed; }
    // Does not lower a current speed that is already higher.
    void SetMaximumSpeed(float kmh) override { m_s.maximumSpeed = kmh; }
    float EngineInertia() const override { return m_s.engineInertia; }
    void SetEngineInertia(float inertia) override { m_s.engineInertia = inertia; }
    float GearShiftingThreshold() const override { return m_s.gearShiftingThreshold; }
    void SetGearShiftingThreshold(float threshold) override { m_s.gearShiftingThreshold = threshold; }
    float ClutchThreshold() const override { return m_s.clutchThreshold; }
    void SetClutchThreshold(float threshold) override { m_s.clutchThreshold = threshold; }
    DrivetrainMode Drivetrain() const override { return m_s.drivetrain; }
    void SetDrivetrain(DrivetrainMode mode) override { m_s.drivetrain = mode; }
    bool EngineRunning() const override { return m_engineRunning; }
    // Leaves the rpm alone, so a stopped engine reports the last value set.
    void SetEngineRunning(bool running) override { m_engineRunning = running; }
    void SetFuelCut(bool cut) override { m_fuelCut = cut; }
    bool FuelCut() const override { return m_fuelCut; }

    bool Abs() const override { return m_s.abs; }
    void SetAbs(bool on) override { m_s.abs = on; }
    bool Esp() const override { return m_s.esp; }
    void SetEsp(bool on) override { m_s.esp = on; }
    bool Tcs() const override { return m_s.tcs; }
    void SetTcs(bool on) override { m_s.tcs = on; }
    bool SteeringHelper() const override { return m_s.steeringHelper; }
    void SetSteeringHelper(bool on) override { m_s.steeringHelper = on; }
    float SteeringHelperStrength() const override { return m_steeringHelperStrength; }
    // Kept apart from m_s, unlike the on/off switch above it.
    void SetSteeringHelperStrength(float strength) override { m_steeringHelperStrength = strength; }
    bool CounterSteering() const override { return m_s.counterSteering; }
    void SetCounterSteering(bool on) override { m_s.counterSteering = on; }

    bool Nos() const override { return m_s.nos; }
    void SetNos(bool on) override { m_s.nos = on; }
    bool Turbo() const override { return m_s.turbo; }
    // Switching the turbo off does not clear the boost; TurboBoost() returns what SetTurboBoost
    // last stored.
    void SetTurbo(bool on) override { m_s.turbo = on; }
    bool ExhaustFlame() const override { return m_s.exhaustFlame; }
    void SetExhaustFlame(bool on) override { m_s.exhaustFlame = on; }
    bool RevLimiter() const override { return m_s.revLimiter; }
    void SetRevLimiter(bool on) override { m_s.revLimiter = on; }
    float TurboBoost() const override { return m_turboBoost; }
    float NosLevel() const override { return m_nosLevel; }
    bool ExhaustFlameShowing() const override { return m_flameShowing; }

    float FuelTank() const override { return m_fuelTank; }
    // Not clamped to the capacity.
    void SetFuelTank(float litres) override { m_fuelTank = litres; }
    float FuelTankCapacity() const override { return m_fuelTankCapacity; }
    float FuelConsumptionRate() const override { return m_fuelConsumptionRate; }
    bool UseFuelConsumption() const override { return m_useFuelConsumption; }

    bool LowBeamHeadlights() const override { return m_lowBeam; }
    void SetLowBeamHeadlights(bool on) override { m_lowBeam = on; }
    bool DaytimeLights() const override { return m_daytimeLights; }
    void SetDaytimeLights(bool on) override { m_daytimeLights = on; }
    Color HeadlightsColor() const override { return m_s.headlightsColor; }
    void SetHeadlightsColor(const Color& c) override { m_s.headlightsColor = c; }
    Color DaylightsColor() const override { return m_s.daylightsColor; }
    void SetDaylightsColor(const Color& c) override { m_s.daylightsColor = c; }
    Color WheelsSmokeColor() const override { return m_s.wheelsSmokeColor; }
    void SetWheelsSmokeColor(const Color& c) override { m_s.wheelsSmokeColor = c; }
    void SetPreviewSmoke(bool on) override { m_previewSmoke = on; }
    void SetPreviewExhaustFlame(bool on) override { m_previewExhaustFlame = on; }

    // The constructor makes at least four wheels, so this is not negative; six wheels give 2.
    int ExtraRearWheelCount() const override { return int(m_wheels.size()) - 4; }
    // As with the other per-wheel getters, a wheel that does not exist reads as 0.
    float SuspensionDistance(Wheel wheel) const override { return At(wheel).travel; }
    void SetSuspensionDistance(Wheel wheel, float metres) override;
    void SetAxleSuspensionDistance(Axle axle, float metres) override;
    float Camber(Wheel wheel) const override { return At(wheel).camber; }
    void SetCamber(Axle axle, float degrees) override;
    float Spring(Wheel wheel) const override { return At(wheel).spring; }
    void SetSpring(Axle axle, float force) override;
    float Damper(Wheel wheel) const override { return At(wheel).damper; }
    void SetDamper(Axle axle, float force) override;
    // Stored per axle rather than per wheel: slot 0 is the front, slot 1 the rear. The setter must
    // use the same mapping.
    float SuspensionTarget(Axle axle) const override { return m_target[axle == Axle::Front ? 0 : 1]; }
    void SetSuspensionTarget(Axle axle, float position) override { m_target[axle == Axle::Front ? 0 : 1] = position; }
    float WheelOffset(Wheel wheel) const override { return At(wheel).offset; }
    void SetWheelOffset(Wheel wheel, float metres) override;

    bool CustomizationMode() const override { return m_customizationMode; }
    void SetCustomizationMode(bool on) override { m_customizationMode = on; }

private:
    // These defaults are also what At hands out for a wheel that does not exist, so changing one
    // changes that answer too.
    struct WheelState {
        float travel = 0;
        float camber = 0;
        float spring = 0;
        float damper = 0;
        float offset = 0;
        float slip = 0;
        // Starts true so that GetGroundHit works without any setup.
        bool grounded = true;
    };
    const WheelState& At(Wheel wheel) const;
    // Null when there is no such wheel; callers must test it before writing.
    WheelState* Find(Wheel wheel);
    // The body is in the source file, so the template can be used only there.
    template <class F> void ForAxle(Axle axle, F&& apply);

    std::string m_objectName;
    Ref<GameObject> m_object;
    // Holds the stored set except the per-wheel stance, which lives in m_wheels.
    VehicleSettings m_s;
    // Sized once in the constructor. Indexes 0 and 1 are the front wheels, all later ones the
    // rear.
    std::vector<WheelState> m_wheels;
    float m_target[2] = {0.5f, 0.5f};
    // Holds no sign: the setter stores -30 as 30, and the way of travel is in m_direction.
    float m_speedKmh = 0;
    // Either 1 or -1.
    int m_direction = 1;
    float m_engineRpm = 0;
    int m_gear = 1;
    bool m_flameShowing = false;
    DriverInput m_input;
    float m_turboBoost = 0;
    float m_nosLevel = 100;
    float m_steeringHelperStrength = 0.1f;
    // This and the next three fields have no default here; the constructor fills them from the
    // design, and another constructor would have to do the same.
    float m_fuelTank;
    float m_fuelTankCapacity;
    float m_fuelConsumptionRate;
    bool m_useFuelConsumption;
    float m_damage = 0;
    // Counts calls to Repair, including those on an undamaged vehicle.
    int m_repairs = 0;
    int m_fittedWheels = -1;
    // Written only by Teleport, together with the rotation; it does not follow the speed.
    Vec3 m_position;
    Quat m_rotation;
    bool m_frozen = false;
    bool m_engineRunning = true;
    bool m_fuelCut = false;
    bool m_lowBeam = false;
    bool m_daytimeLights = false;
    bool m_previewSmoke = false;
    bool m_previewExhaustFlame = false;
    bool m_customizationMode = false;
};

} // namespace sg
