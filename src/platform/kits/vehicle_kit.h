#pragma once
// The vehicle physics and car-controller kit as the game sees it: one VehicleController per car,
// and the VehicleKit that owns them, knows the player's vehicle and holds the settings shared by
// all cars (chase camera, on-screen controls, automatic gears).
//
// Units: speeds in km/h, torques in N·m, engine speed in rpm, suspension travel and wheel offsets
// in metres, spring force in N/m, damper force in N·s/m, fuel in litres, camber in degrees.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fwd.h"
#include "platform/math.h"

namespace sg {

/// The four corner wheels. A vehicle with more than four wheels has its extra ones behind them,
/// all on the rear axle: ExtraRearWheel(0), ExtraRearWheel(1), ...
enum class Wheel : int { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3 };

/// The i-th extra rear wheel (0-based).
constexpr Wheel ExtraRearWheel(int i) { return static_cast<Wheel>(4 + i); }
constexpr bool IsFrontWheel(Wheel w) { return w == Wheel::FrontLeft || w == Wheel::FrontRight; }

enum class Axle { Front, Rear };

/// Which wheels the engine drives; Biased is all wheels with an uneven split.
enum class DrivetrainMode { Front, Rear, All, Biased };

/// Stored name of a drive-train mode: "FWD", "RWD", "AWD", "BIASED".
std::string_view DrivetrainName(DrivetrainMode mode);
/// The mode of a stored name; nothing for any other text.
std::optional<DrivetrainMode> DrivetrainFromName(std::string_view name);

/// The tuned handling of one vehicle: exactly the set the stored vehicle settings keep.
/// Suspension travel, camber, spring and damper are per axle here; a vehicle reports them from
/// the axle's left wheel and applies them to every wheel of the axle.
struct VehicleSettings {
    float frontCamber = 0;
    float rearCamber = 0;
    float frontSuspensionDistance = 0.2f;
    float rearSuspensionDistance = 0.2f;
    float frontSpring = 50000;
    float rearSpring = 50000;
    float frontDamper = 3000;
    float rearDamper = 3000;
    float maximumSpeed = 220;     ///< km/h
    float maximumBrake = 2000;    ///< brake torque, N·m
    float maximumTorque = 300;    ///< engine torque, N·m
    float gearShiftingThreshold = 0.8f;
    float clutchThreshold = 0.35f;
    float engineInertia = 0.15f;
    float maxEngineRpm = 7000;
    DrivetrainMode drivetrain = DrivetrainMode::Rear;
    bool counterSteering = true;
    bool abs = true;
    bool esp = true;
    bool tcs = true;
    bool steeringHelper = true;
    bool nos = false;
    bool turbo = false;
    bool exhaustFlame = false;
    bool revLimiter = true;
    Color headlightsColor = Color::White();
    Color daylightsColor = Color::White();
    Color wheelsSmokeColor = {0.9f, 0.9f, 0.9f, 1};
    friend bool operator==(const VehicleSettings&, const VehicleSettings&) = default;
};

/// Which part of the stored vehicle settings a load restores.
enum class SettingsPart {
    Whole,  ///< every entry
    Stance, ///< only the eight camber, travel, spring and damper floats
};

/// What a car model is designed with. Wheels are placed at the car's child objects named
/// kWheelObjectNames (their design position is the top of the suspension); a car without them gets
/// wheels from the track width, wheelbase and wheel height below.
struct VehicleDesign {
    VehicleSettings settings;
    float fuelTankCapacity = 60;    ///< litres
    float fuelConsumptionRate = 0.1f; ///< scales rpm / 10000 into litres per second
    bool useFuelConsumption = true;
    int extraRearWheels = 0;

    float mass = 1350;                      ///< kg
    Vec3 centerOfMass = {0, 0.45f, 0.1f};   ///< car-local, metres from the car object's origin
    Vec3 bodyCenter = {0, 0.8f, 0};         ///< collision box when the car has no box Collider
    Vec3 bodySize = {1.8f, 1.0f, 4.3f};
    float wheelRadius = 0.34f;              ///< metres
    float wheelWidth = 0.24f;               ///< metres
    float trackWidth = 1.56f;               ///< between left and right wheel centres, metres
    float wheelbase = 2.6f;                 ///< between front and rear axle, metres
    float wheelHeight = 0.36f;              ///< top of the suspension above the car's origin, metres
    float idleRpm = 800;
    /// Forward gear ratios, first gear first; the final drive is fitted to the top speed.
    std::vector<float> gearRatios = {3.4f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f};
    float reverseRatio = 3.2f;
    float reverseTopSpeed = 35;             ///< km/h
};

/// Child objects of a car whose positions place the four corner wheels, and that the kit turns.
inline constexpr std::string_view kWheelObjectNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
/// Name of the child object of the i-th extra rear wheel: this prefix followed by i.
inline constexpr std::string_view kExtraWheelObjectPrefix = "Wheel Extra ";
/// Child objects of a car that the kit shows while the low beams or the daytime lights are on.
inline constexpr std::string_view kHeadlightsObjectName = "Headlights";
inline constexpr std::string_view kDaylightsObjectName = "Daylights";

/// What the driver asks of a vehicle; the kit holds it until the next call.
struct DriverInput {
    float throttle = 0;  ///< 0..1
    float brake = 0;     ///< 0..1; with an automatic gearbox, pressed again at a standstill it reverses
    float steer = 0;     ///< -1 full left .. 1 full right
    float handbrake = 0; ///< 0..1
    bool nitrous = false;
    bool gearUp = false;   ///< manual gearbox: shifts once per call that sets it
    bool gearDown = false;
    friend bool operator==(const DriverInput&, const DriverInput&) = default;
};

/// A wheel's ground contact during the last physics step.
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    float force = 0;         ///< suspension force, N
    float forwardSlip = 0;   ///< along the tyre: 0 rolling, towards 1 spinning, -1 locked
    float sidewaysSlip = 0;  ///< across the tyre: slip angle in radians, signed
    Collider* collider = nullptr; ///< the engine collider under the wheel, when it has one
};

/// One kit vehicle: the car-controller on a car object.
class VehicleController {
public:
    virtual ~VehicleController() = default;

    // ---- identity ----
    /// The car object name, the prefix of the vehicle's save-store entries.
    virtual std::string ObjectName() const = 0;
    /// The car object; null for a vehicle that is not placed in a scene or whose object is gone.
    virtual GameObject* Object() const = 0;

    // ---- motion ----
    /// Speed over ground in km/h, never negative.
    virtual float SpeedKmh() const = 0;
    /// 1 while moving forwards or standing, -1 while reversing.
    virtual int Direction() const = 0;
    /// Fills `hit` with a wheel's ground contact; false (and `hit` untouched) while it is in the air.
    virtual bool GetGroundHit(Wheel wheel, WheelHit& hit) const = 0;
    /// Sideways slip of a wheel's ground contact; 0 while the wheel is off the ground.
    float WheelSidewaysSlip(Wheel wheel) const
    {
        WheelHit hit;
        return GetGroundHit(wheel, hit) ? hit.sidewaysSlip : 0.0f;
    }
    /// The driver's pedals, steering and buttons from now on.
    virtual void SetDriverInput(const DriverInput& input) = 0;
    virtual DriverInput GetDriverInput() const = 0;
    /// Stops (true) or resumes (false) the physics body where it is.
    virtual void SetFrozen(bool frozen) = 0;
    virtual bool IsFrozen() const = 0;
    /// Moves the car to a world position and rotation, with no velocity left over.
    virtual void Teleport(const Vec3& position, const Quat& rotation) = 0;
    /// Restores the damaged body and wheels.
    virtual void Repair() = 0;
    /// Body damage 0 (intact) .. 1, from hard hits.
    virtual float Damage() const = 0;

    // ---- engine and gearbox ----
    /// Current engine speed in rpm.
    virtual float EngineRpm() const = 0;
    /// Gear engaged: -1 reverse, 0 neutral (or between gears), 1.. forward.
    virtual int Gear() const = 0;
    /// Engine speed limit in rpm (also the cut-off of the rev limiter).
    virtual float MaxEngineRpm() const = 0;
    virtual void SetMaxEngineRpm(float rpm) = 0;
    /// Maximum engine torque in N·m.
    virtual float MaxEngineTorque() const = 0;
    virtual void SetMaxEngineTorque(float torque) = 0;
    /// Brake torque in N·m.
    virtual float BrakeTorque() const = 0;
    virtual void SetBrakeTorque(float torque) = 0;
    /// Top speed in km/h.
    virtual float MaximumSpeed() const = 0;
    virtual void SetMaximumSpeed(float kmh) = 0;
    /// Engine inertia, 0..1 (how slowly the revolutions follow the throttle).
    virtual float EngineInertia() const = 0;
    virtual void SetEngineInertia(float inertia) = 0;
    /// Fraction of the rpm range at which the automatic gearbox shifts up, 0..1.
    virtual float GearShiftingThreshold() const = 0;
    virtual void SetGearShiftingThreshold(float threshold) = 0;
    /// Clutch engagement threshold (clutch inertia), 0..1.
    virtual float ClutchThreshold() const = 0;
    virtual void SetClutchThreshold(float threshold) = 0;
    /// Which wheels are driven.
    virtual DrivetrainMode Drivetrain() const = 0;
    virtual void SetDrivetrain(DrivetrainMode mode) = 0;
    /// Engine on or off.
    virtual bool EngineRunning() const = 0;
    virtual void SetEngineRunning(bool running) = 0;
    /// While set, the engine gets no throttle whatever the driver does (empty tank).
    virtual void SetFuelCut(bool cut) = 0;
    virtual bool FuelCut() const = 0;

    // ---- driving aids ----
    /// Anti-lock brakes.
    virtual bool Abs() const = 0;
    virtual void SetAbs(bool on) = 0;
    /// Stability control.
    virtual bool Esp() const = 0;
    virtual void SetEsp(bool on) = 0;
    /// Traction control.
    virtual bool Tcs() const = 0;
    virtual void SetTcs(bool on) = 0;
    /// Steering helper.
    virtual bool SteeringHelper() const = 0;
    virtual void SetSteeringHelper(bool on) = 0;
    /// Steering-helper strength, 0..1.
    virtual float SteeringHelperStrength() const = 0;
    virtual void SetSteeringHelperStrength(float strength) = 0;
    /// Automatic counter-steering while sliding.
    virtual bool CounterSteering() const = 0;
    virtual void SetCounterSteering(bool on) = 0;

    // ---- installs ----
    /// Nitrous installed.
    virtual bool Nos() const = 0;
    virtual void SetNos(bool on) = 0;
    /// Turbo installed.
    virtual bool Turbo() const = 0;
    virtual void SetTurbo(bool on) = 0;
    /// Exhaust backfire installed.
    virtual bool ExhaustFlame() const = 0;
    virtual void SetExhaustFlame(bool on) = 0;
    /// Rev limiter on.
    virtual bool RevLimiter() const = 0;
    virtual void SetRevLimiter(bool on) = 0;
    /// Current turbo boost pressure, 0..30 psi.
    virtual float TurboBoost() const = 0;
    /// Nitrous left, 0..100.
    virtual float NosLevel() const = 0;
    /// The exhaust backfires at this moment (installed, and the revs cut or the throttle lifted high).
    virtual bool ExhaustFlameShowing() const = 0;

    // ---- fuel ----
    /// Litres in the tank.
    virtual float FuelTank() const = 0;
    virtual void SetFuelTank(float litres) = 0;
    /// Tank size in litres.
    virtual float FuelTankCapacity() const = 0;
    /// Consumption factor: litres per second = rpm / 10000 × rate.
    virtual float FuelConsumptionRate() const = 0;
    /// Whether fuel burns at all.
    virtual bool UseFuelConsumption() const = 0;

    // ---- lights and colours ----
    /// Low-beam headlights on.
    virtual bool LowBeamHeadlights() const = 0;
    virtual void SetLowBeamHeadlights(bool on) = 0;
    /// Daytime running lights on.
    virtual bool DaytimeLights() const = 0;
    virtual void SetDaytimeLights(bool on) = 0;
    /// Headlight colour.
    virtual Color HeadlightsColor() const = 0;
    virtual void SetHeadlightsColor(const Color& c) = 0;
    /// Daytime-light colour.
    virtual Color DaylightsColor() const = 0;
    virtual void SetDaylightsColor(const Color& c) = 0;
    /// Colour of the tyre smoke.
    virtual Color WheelsSmokeColor() const = 0;
    virtual void SetWheelsSmokeColor(const Color& c) = 0;
    /// Shows the tyre smoke standing still, as a preview in the workshop.
    virtual void SetPreviewSmoke(bool on) = 0;
    /// Shows the exhaust flame standing still, as a preview in the workshop.
    virtual void SetPreviewExhaustFlame(bool on) = 0;

    // ---- wheels and suspension ----
    /// Wheels behind the four corner ones, all on the rear axle.
    virtual int ExtraRearWheelCount() const = 0;
    /// Suspension travel of one wheel in metres (how far it may hang below the body).
    virtual float SuspensionDistance(Wheel wheel) const = 0;
    /// Sets one wheel's travel as given, without the workshop's limits (see SetWheelTravel).
    virtual void SetSuspensionDistance(Wheel wheel, float metres) = 0;
    /// Travel of every wheel of an axle.
    virtual void SetAxleSuspensionDistance(Axle axle, float metres) = 0;
    /// Camber of one wheel in degrees.
    virtual float Camber(Wheel wheel) const = 0;
    /// Camber of every wheel of an axle, degrees.
    virtual void SetCamber(Axle axle, float degrees) = 0;
    /// Spring force of one wheel, N/m.
    virtual float Spring(Wheel wheel) const = 0;
    /// Spring force of every wheel of an axle, N/m.
    virtual void SetSpring(Axle axle, float force) = 0;
    /// Damper force of one wheel, N·s/m.
    virtual float Damper(Wheel wheel) const = 0;
    /// Damper force of every wheel of an axle, N·s/m.
    virtual void SetDamper(Axle axle, float force) = 0;
    /// Rest position of an axle's springs within their travel, 0 fully extended .. 1 compressed.
    virtual float SuspensionTarget(Axle axle) const = 0;
    virtual void SetSuspensionTarget(Axle axle, float position) = 0;
    /// Sideways offset of one wheel from its hub in metres (wheel spacers).
    virtual float WheelOffset(Wheel wheel) const = 0;
    virtual void SetWheelOffset(Wheel wheel, float metres) = 0;

    // ---- customisation ----
    /// Customisation mode: the car stands still and shows setting changes at once.
    virtual bool CustomizationMode() const = 0;
    virtual void SetCustomizationMode(bool on) = 0;

    // ---- the game's extensions, written once over the operations above ----
    /// The workshop's per-wheel height step: a travel not above 0 becomes 0.05 (front) or 0.1
    /// (rear); a result of 1 or more becomes 0.8, one of 0.04 or less becomes 0.05. A rear wheel
    /// passes the same travel to the extra rear wheels.
    void SetWheelTravel(Wheel wheel, float metres);
    /// The suspension target of both axles.
    void SetAllSuspensionTargets(float position);
    /// The vehicle's current values of the stored set. Its top speed leaves out PartsTopSpeed().
    VehicleSettings CaptureSettings() const;
    /// Applies the whole stored set, or only its stance part; PartsTopSpeed() comes on top of its
    /// top speed.
    void ApplySettings(const VehicleSettings& settings, SettingsPart part = SettingsPart::Whole);
    /// Km/h of MaximumSpeed() that fitted parts give (the after-market parts). The parts are
    /// stored apart and counted at every start, so the stored set leaves this share out; otherwise
    /// each save would bank it and each start add it again.
    float PartsTopSpeed() const { return m_partsTopSpeed; }
    /// Sets that share; MaximumSpeed() moves by the difference.
    void SetPartsTopSpeed(float kmh);

private:
    float m_partsTopSpeed = 0;
};

/// The chase camera's views.
enum class ChaseCameraMode { ThirdPerson, Hood, Cockpit };
/// The view the camera key goes to next: third person, hood, cockpit, and round again.
inline ChaseCameraMode NextChaseCameraMode(ChaseCameraMode mode)
{
    return mode == ChaseCameraMode::ThirdPerson ? ChaseCameraMode::Hood
           : mode == ChaseCameraMode::Hood      ? ChaseCameraMode::Cockpit
                                                : ChaseCameraMode::ThirdPerson;
}

/// The kit itself: vehicles by car object, the player's vehicle and the shared settings.
class VehicleKit {
public:
    virtual ~VehicleKit() = default;

    // ---- vehicles ----
    /// Makes a car object a kit vehicle with its model's design values; replaces an earlier one.
    virtual VehicleController& CreateVehicle(GameObject& car, const VehicleDesign& design) = 0;
    /// Forgets the vehicle of a car object (before the object goes); the player vehicle too if it was.
    virtual void RemoveVehicle(GameObject& car) = 0;
    /// The vehicle of a car object, or null.
    virtual VehicleController* VehicleOf(const GameObject& car) const = 0;
    /// The current player vehicle, or null while there is none.
    virtual VehicleController* PlayerVehicle() const = 0;
    /// Takes a vehicle as the player's (the spawned active car); null clears it.
    virtual void SetPlayerVehicle(VehicleController* vehicle) = 0;
    /// Puts the settings of the kit's reference vehicle (its selected demonstration car) on a vehicle.
    virtual void ResetToReference(VehicleController& vehicle) = 0;
    /// The demonstration cars ResetToReference() draws on, and the selected one (-1 or out of the
    /// list: the first; an empty list: the kit's own reference car).
    virtual void SetReferenceVehicles(std::vector<VehicleSettings> vehicles, int selected) = 0;
    /// Number of wheel models the player can fit.
    virtual int ChangeableWheelCount() const = 0;
    /// Fits wheel model `index` of that list on a vehicle; an index outside the list is ignored.
    virtual void ChangeWheels(VehicleController& vehicle, int index) = 0;

    // ---- settings of all vehicles ----
    /// Automatic gears for every vehicle.
    virtual bool AutomaticGears() const = 0;
    virtual void SetAutomaticGears(bool on) = 0;
    /// Mobile steering control: 0..3 (buttons, tilt, wheel, joystick); a larger value is ignored.
    virtual int SteeringControlType() const = 0;
    virtual void SetSteeringControlType(int type) = 0;
    /// Driving-behaviour preset by index into the kit's list.
    virtual int BehaviourPreset() const = 0;
    virtual void SetBehaviourPreset(int index) = 0;

    // ---- on-screen driving controls ----
    /// Shows the pedal and gear controls for the stored "GasType" and "GearType" choices.
    virtual void RefreshDrivingControls(int gasType, int gearType) = 0;
    /// Holds (true) or releases the on-screen brake control, as if the player pressed it.
    virtual void SetBrakeButtonHeld(bool held) = 0;
    virtual bool BrakeButtonHeld() const = 0;
    /// The lights switch of the on-screen dashboard.
    virtual void SetDashboardLights(bool on) = 0;
    virtual bool DashboardLights() const = 0;
    /// Every siren of the scene on or off.
    virtual void SetSceneSirens(bool on) = 0;
    /// The siren on one object (a roof siren) on or off.
    virtual void SetSiren(GameObject& siren, bool on) = 0;

    // ---- chase camera ----
    /// Height above the car in third-person view, metres.
    virtual float CameraHeight() const = 0;
    virtual void SetCameraHeight(float metres) = 0;
    /// Distance behind the car in third-person view, metres.
    virtual float CameraDistance() const = 0;
    virtual void SetCameraDistance(float metres) = 0;
    /// Which view the chase camera shows.
    virtual ChaseCameraMode CameraMode() const = 0;
    virtual void SetCameraMode(ChaseCameraMode mode) = 0;
};

} // namespace sg
