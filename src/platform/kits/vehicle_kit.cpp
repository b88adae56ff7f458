/*
 * Translates drive-train modes to and from their stored names, and builds VehicleController's
 * shared operations on its virtual getters and setters. CaptureSettings and ApplySettings mirror
 * each other, so a new field of VehicleSettings has to be added to both. The top-speed share of
 * fitted parts is the one value kept here: it is taken off on capture and put back on apply.
 */
#include "platform/kits/vehicle_kit.h"

#include <array>
#include <utility>

namespace sg {

namespace {

// DrivetrainFromName matches these texts exactly, so a changed spelling would no longer match
// entries already stored. The order counts too: DrivetrainName falls back to the second row,
// "RWD", for a mode not listed.
constexpr std::array<std::pair<DrivetrainMode, std::string_view>, 4> kDrivetrainNames{{
    {DrivetrainMode::Front, "FWD"},
    {DrivetrainMode::Rear, "RWD"},
    {DrivetrainMode::All, "AWD"},
    {DrivetrainMode::Biased, "BIASED"},
}};

// Limits of the per-wheel height step: the body may not lift off its wheels (travel 1 or more)
// nor sit on them (0.04 or less).
constexpr float kTravelCeiling = 1.0f;
constexpr float kTravelAfterCeiling = 0.8f;
constexpr float kTravelFloor = 0.04f;
constexpr float kTravelAfterFloor = 0.05f;
constexpr float kFrontTravelForNone = 0.05f;
constexpr float kRearTravelForNone = 0.1f;

// Limits are judged on the travel the vehicle reports after the first set. They replace the value
// and do not clamp it to the limit: 1.2 becomes 0.8 and 0.03 becomes 0.05, while 0.9 stays.
void SetLimitedTravel(VehicleController& vehicle, Wheel wheel, float metres)
{
    vehicle.SetSuspensionDistance(wheel, metres);
    float now = vehicle.SuspensionDistance(wheel);
    if (now >= kTravelCeiling) vehicle.SetSuspensionDistance(wheel, kTravelAfterCeiling);
    else if (now <= kTravelFloor) vehicle.SetSuspensionDistance(wheel, kTravelAfterFloor);
}

} // namespace

std::string_view DrivetrainName(DrivetrainMode mode)
{
    for (const auto& [m, name] : kDrivetrainNames)
        if (m == mode) return name;
    return kDrivetrainNames[1].second;
}

std::optional<DrivetrainMode> DrivetrainFromName(std::string_view name)
{
    for (const auto& [m, n] : kDrivetrainNames)
        if (n == name) return m;
    return std::nullopt;
}

void VehicleController::SetWheelTravel(Wheel wheel, float metres)
{
    const bool front = IsFrontWheel(wheel);
    // Written as a negated test so that NaN, which fails every comparison, gets the default as
    // well.
    if (!(metres > 0)) metres = front ? kFrontTravelForNone : kRearTravelForNone;
    SetLimitedTravel(*this, wheel, metres);
    if (front) return;
    // The extra wheels get the requested travel, not the corner wheel's limited result, and each
    // is limited by itself. Either rear corner wheel sets them, so the last call decides.
    for (int i = 0; i < ExtraRearWheelCount(); ++i) SetLimitedTravel(*this, ExtraRearWheel(i), metres);
}

void VehicleController::SetAllSuspensionTargets(float position)
{
    SetSuspensionTarget(Axle::Front, position);
    SetSuspensionTarget(Axle::Rear, position);
}

void VehicleController::SetPartsTopSpeed(float kmh)
{
    // Only the change is added, so repeating a value does nothing. From 220 with no share, 20
    // gives 240, then 35 gives 255, and 0 returns to 220.
    SetMaximumSpeed(MaximumSpeed() + (kmh - m_partsTopSpeed));
    m_partsTopSpeed = kmh;
}

VehicleSettings VehicleController::CaptureSettings() const
{
    VehicleSettings s;
    s.frontCamber = Camber(Wheel::FrontLeft);
    s.rearCamber = Camber(Wheel::RearLeft);
    s.frontSuspensionDistance = SuspensionDistance(Wheel::FrontLeft);
    s.rearSuspensionDistance = SuspensionDistance(Wheel::RearLeft);
    s.frontSpring = Spring(Wheel::FrontLeft);
    s.rearSpring = Spring(Wheel::RearLeft);
    s.frontDamper = Damper(Wheel::FrontLeft);
    s.rearDamper = Damper(Wheel::RearLeft);
    // With 255 on the vehicle and a share of 35, 220 is stored.
    s.maximumSpeed = MaximumSpeed() - m_partsTopSpeed;
    s.maximumBrake = BrakeTorque();
    s.maximumTorque = MaxEngineTorque();
    s.gearShiftingThreshold = GearShiftingThreshold();
    s.clutchThreshold = ClutchThreshold();
    s.engineInertia = EngineInertia();
    s.maxEngineRpm = MaxEngineRpm();
    s.drivetrain = Drivetrain();
    s.counterSteering = CounterSteering();
    s.abs = Abs();
    s.esp = Esp();
    s.tcs = Tcs();
    s.steeringHelper = SteeringHelper();
    s.nos = Nos();
    s.turbo = Turbo();
    s.exhaustFlame = ExhaustFlame();
    s.revLimiter = RevLimiter();
    s.headlightsColor = HeadlightsColor();
    s.daylightsColor = DaylightsColor();
    s.wheelsSmokeColor = WheelsSmokeColor();
    return s;
}

void VehicleController::ApplySettings(const VehicleSettings& s, SettingsPart part)
{
    SetCamber(Axle::Front, s.frontCamber);
    SetCamber(Axle::Rear, s.rearCamber);
    SetAxleSuspensionDistance(Axle::Front, s.frontSuspensionDistance);
    SetAxleSuspensionDistance(Axle::Rear, s.rearSuspensionDistance);
    SetSpring(Axle::Front, s.frontSpring);
    SetSpring(Axle::Rear, s.rearSpring);
    SetDamper(Axle::Front, s.frontDamper);
    SetDamper(Axle::Rear, s.rearDamper);
    // What follows stays untouched by a stance load, so a new stance value must be applied above
    // this line.
    if (part == SettingsPart::Stance) return;
    // The share added is this vehicle's current one, whichever vehicle the settings came from.
    // Setting the share before or after adds up to the same: 220 and 35 make 255 either way.
    SetMaximumSpeed(s.maximumSpeed + m_partsTopSpeed);
    SetBrakeTorque(s.maximumBrake);
    SetMaxEngineTorque(s.maximumTorque);
    SetGearShiftingThreshold(s.gearShiftingThreshold);
    SetClutchThreshold(s.clutchThreshold);
    SetEngineInertia(s.engineInertia);
    SetMaxEngineRpm(s.maxEngineRpm);
    SetDrivetrain(s.drivetrain);
    SetCounterSteering(s.counterSteering);
    SetAbs(s.abs);
    SetEsp(s.esp);
    SetTcs(s.tcs);
    SetSteeringHelper(s.steeringHelper);
    SetNos(s.nos);
    SetTurbo(s.turbo);
    SetExhaustFlame(s.exhaustFlame);
    SetRevLimiter(s.revLimiter);
    SetHeadlightsColor(s.headlightsColor);
    SetDaylightsColor(s.daylightsColor);
    SetWheelsSmokeColor(s.wheelsSmokeColor);
}

} // namespace sg
