#pragma once
// One kit vehicle on Bullet: a rigid body on raycast wheels with its own suspension, tyre model,
// powertrain and driving aids. Internal to the Bullet backend: only bullet_vehicle_kit.cpp and the
// backend's tests include it.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/bullet/powertrain.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {
class Collider;
class GameObject;
class Rigidbody;
} // namespace sg

namespace sg::bullet {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

/// What a Bullet collision object stands for (its user index).
enum BodyKind : int { kKindNone = 0, kKindVehicle = 1, kKindStatic = 2, kKindGround = 3, kKindTrigger = 4, kKindBody = 5 };

/// A solid collider of the scene mirrored into the Bullet world as a static body.
struct StaticBody {
    Ref<Collider> collider;
    Collider* key = nullptr;  ///< the collider's address when mirrored, for lookups
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    Vec3 position;            ///< where it was mirrored: moved by game code, it is placed again
    Quat rotation;
};

/// A trigger collider: an object without contact response, so only its overlaps count. One on a
/// moving body follows its object every step.
struct TriggerBody {
    Ref<Collider> collider;
    Collider* key = nullptr;
    Ref<Rigidbody> body;      ///< the body it moves with, or null
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool ownBodyIgnored = false; ///< told to pass by the body it rides on
    Vec3 position;
    Quat rotation;
};

/// A scene object with a Rigidbody that is not a car of the kit (traffic, police): its solid
/// colliders as one body, simulated with its mass or, while kinematic, following its object.
struct SceneBody {
    Ref<Rigidbody> body;
    Rigidbody* key = nullptr;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<Ref<Collider>> colliders; ///< by compound child index
    std::unique_ptr<btRigidBody> rigid;
    bool inWorld = false;
    bool dynamic = false;
    Vec3 position;            ///< where the physics last put the object
    Quat rotation;
};

/// Handling multipliers of a driving-behaviour preset.
struct Behaviour {
    const char* name;
    float frontGrip;
    float rearGrip;
    float steeringHelp;
    float counterSteer;
};

/// What every vehicle of one kit shares.
struct KitShared {
    btDynamicsWorld* world = nullptr;
    bool automaticGears = true;
    Behaviour behaviour{"Default", 1, 1, 1, 1};
};

/// The engine collider a Bullet object stands for, or null (the ground plane, a dead collider).
Collider* EngineColliderOf(const btCollisionObject* object, int childIndex);

class BulletVehicle final : public VehicleController {
public:
    BulletVehicle(KitShared& shared, GameObject& car, const VehicleDesign& design);
    ~BulletVehicle() override;
    BulletVehicle(const BulletVehicle&) = delete;
    BulletVehicle& operator=(const BulletVehicle&) = delete;

    // ---- kit use ----
    /// The car object still exists.
    bool Alive() const { return m_object.get() != nullptr; }
    btRigidBody& Body() { return *m_body; }
    /// The collider that stands for the car in the engine's callbacks (its first solid one), or null.
    Collider* EngineCollider() const;
    /// The engine collider of one part of the body, falling back to EngineCollider().
    Collider* EngineColliderOfPart(int childIndex) const;
    /// Suspension, tyre and aid impulses of this step, before the world integrates.
    void PreStep(float dt);
    /// Moves the car object, its rigidbody's velocity and its wheels to where the body went.
    void PostStep();
    /// Takes the body out of the world while the car object is inactive, and back in when active.
    void SetInWorld(bool in);
    bool InWorld() const { return m_inWorld; }
    /// The kit's on-screen brake control, held for the player vehicle.
    void SetHeldBrake(bool held) { m_heldBrake = held; }
    void AddDamage(float amount);
    int FittedWheels() const { return m_fittedWheels; }
    void SetFittedWheels(int index) { m_fittedWheels = index; }
    int WheelCount() const { return int(m_wheels.size()); }
    /// What wheel `i` stood on in the last step, or null.
    const btCollisionObject* GroundObject(int i) const;
    int GroundPart(int i) const;
    GameObject* WheelObject(int i) const;
    float WheelWidth() const { return m_design.wheelWidth; }
    bool AbsActive() const { return m_absActive; }
    bool TcsActive() const { return m_tcsActive; }
    bool EspActive() const { return m_espActive; }

    // ---- VehicleController ----
    std::string ObjectName() const override;
    GameObject* Object() const override { return m_object.get(); }

    float SpeedKmh() const override { return m_speedKmh; }
    int Direction() const override { return m_powertrain.SelectedGear() < 0 ? -1 : 1; }
    bool GetGroundHit(Wheel wheel, WheelHit& hit) const override;
    void SetDriverInput(const DriverInput& input) override;
    DriverInput GetDriverInput() const override { return m_input; }
    void SetFrozen(bool frozen) override;
    bool IsFrozen() const override { return m_frozen; }
    void Teleport(const Vec3& position, const Quat& rotation) override;
    void Repair() override { m_damage = 0; }
    float Damage() const override { return m_damage; }

    float EngineRpm() const override { return m_powertrain.Rpm(); }
    int Gear() const override { return m_powertrain.Gear(); }
    float MaxEngineRpm() const override { return m_s.maxEngineRpm; }
    void SetMaxEngineRpm(float rpm) override;
    float MaxEngineTorque() const override { return m_s.maximumTorque; }
    void SetMaxEngineTorque(float torque) override { m_s.maximumTorque = torque; }
    float BrakeTorque() const override { return m_s.maximumBrake; }
    void SetBrakeTorque(float torque) override { m_s.maximumBrake = torque; }
    float MaximumSpeed() const override { return m_s.maximumSpeed; }
    void SetMaximumSpeed(float kmh) override;
    float EngineInertia() const override { return m_s.engineInertia; }
    void SetEngineInertia(float inertia) override { m_s.engineInertia = inertia; }
    float GearShiftingThreshold() const override { return m_s.gearShiftingThreshold; }
    void SetGearShiftingThreshold(float threshold) override { m_s.gearShiftingThreshold = threshold; }
    float ClutchThreshold() const override { return m_s.clutchThreshold; }
    void SetClutchThreshold(float threshold) override { m_s.clutchThreshold = threshold; }
    DrivetrainMode Drivetrain() const override { return m_s.drivetrain; }
    void SetDrivetrain(DrivetrainMode mode) override { m_s.drivetrain = mode; }
    bool EngineRunning() const override { return m_powertrain.Running(); }
    void SetEngineRunning(bool running) override { m_powertrain.SetRunning(running); }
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
    void SetSteeringHelperStrength(float strength) override;
    bool CounterSteering() const override { return m_s.counterSteering; }
    void SetCounterSteering(bool on) override { m_s.counterSteering = on; }

    bool Nos() const override { return m_s.nos; }
    void SetNos(bool on) override { m_s.nos = on; }
    bool Turbo() const override { return m_s.turbo; }
    void SetTurbo(bool on) override { m_s.turbo = on; }
    bool ExhaustFlame() const override { return m_s.exhaustFlame; }
    void SetExhaustFlame(bool on) override { m_s.exhaustFlame = on; }
    bool RevLimiter() const override { return m_s.revLimiter; }
    void SetRevLimiter(bool on) override { m_s.revLimiter = on; }
    float TurboBoost() const override { return m_powertrain.Boost(); }
    float NosLevel() const override { return m_powertrain.NosLevel(); }
    bool ExhaustFlameShowing() const override;

    float FuelTank() const override { return m_fuelTank; }
    void SetFuelTank(float litres) override { m_fuelTank = litres; }
    float FuelTankCapacity() const override { return m_design.fuelTankCapacity; }
    float FuelConsumptionRate() const override { return m_design.fuelConsumptionRate; }
    bool UseFuelConsumption() const override { return m_design.useFuelConsumption; }

    bool LowBeamHeadlights() const override { return m_lowBeam; }
    void SetLowBeamHeadlights(bool on) override;
    bool DaytimeLights() const override { return m_daytimeLights; }
    void SetDaytimeLights(bool on) override;
    Color HeadlightsColor() const override { return m_s.headlightsColor; }
    void SetHeadlightsColor(const Color& c) override { m_s.headlightsColor = c; }
    Color DaylightsColor() const override { return m_s.daylightsColor; }
    void SetDaylightsColor(const Color& c) override { m_s.daylightsColor = c; }
    Color WheelsSmokeColor() const override { return m_s.wheelsSmokeColor; }
    void SetWheelsSmokeColor(const Color& c) override { m_s.wheelsSmokeColor = c; }
    void SetPreviewSmoke(bool on) override { m_previewSmoke = on; }
    void SetPreviewExhaustFlame(bool on) override { m_previewFlame = on; }
    bool PreviewSmoke() const { return m_previewSmoke; }
    bool PreviewExhaustFlame() const { return m_previewFlame; }

    int ExtraRearWheelCount() const override { return int(m_wheels.size()) - 4; }
    float SuspensionDistance(Wheel wheel) const override;
    void SetSuspensionDistance(Wheel wheel, float metres) override;
    void SetAxleSuspensionDistance(Axle axle, float metres) override;
    float Camber(Wheel wheel) const override;
    void SetCamber(Axle axle, float degrees) override;
    float Spring(Wheel wheel) const override;
    void SetSpring(Axle axle, float force) override;
    float Damper(Wheel wheel) const override;
    void SetDamper(Axle axle, float force) override;
    float SuspensionTarget(Axle axle) const override { return m_target[axle == Axle::Front ? 0 : 1]; }
    void SetSuspensionTarget(Axle axle, float position) override;
    float WheelOffset(Wheel wheel) const override;
    void SetWheelOffset(Wheel wheel, float metres) override;

    bool CustomizationMode() const override { return m_customization; }
    void SetCustomizationMode(bool on) override { m_customization = on; }

private:
    struct WheelData {
        bool front = false;
        bool left = false;
        Vec3 hardpoint;           // car-local, from the car object's origin
        Ref<GameObject> object;
        Quat baseRotation;        // the wheel object's design rotation, car-local
        float travel = 0.2f;
        float spring = 50000;
        float damper = 3000;
        float camber = 0;
        float offset = 0;
        // last step
        bool grounded = false;
        float compression = 0;    // metres up the travel from fully extended
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 1, 0};
        const btCollisionObject* ground = nullptr;
        int groundPart = -1;
        float load = 0;
        float forwardSlip = 0;
        float sidewaysSlip = 0;
        float steer = 0;          // radians
        float spin = 0;           // radians
        float spinRate = 0;       // rad/s
        float driveTorque = 0;
        float brakeTorque = 0;
        bool handbrake = false;
        bool spinning = false;
    };

    WheelData* Find(Wheel wheel);
    const WheelData* Find(Wheel wheel) const;
    template <class F> void ForAxle(Axle axle, F&& apply);
    btVector3 HardpointLocal(const WheelData& w) const;
    void CastWheels(const btTransform& body);
    void ApplySuspension(float dt, const btTransform& body);
    void ApplyTyres(float dt, const btTransform& body);
    void ApplyAids(float dt, const btTransform& body);
    void SelectGearForPedals(float& drive, float& brake);
    void FollowObjectMoves();
    float MaxSteerAngle() const;

    KitShared& m_shared;
    Ref<GameObject> m_object;
    std::string m_objectName;
    VehicleDesign m_design;
    VehicleSettings m_s;  // the stance lives per wheel in m_wheels
    Vec3 m_com;
    std::vector<WheelData> m_wheels;
    // Per-step scratch, kept so a step allocates nothing.
    std::vector<float> m_forces;
    std::vector<std::pair<btVector3, btVector3>> m_impulses;
    std::vector<Ref<Collider>> m_partColliders;
    std::unique_ptr<btCompoundShape> m_shape;
    std::vector<std::unique_ptr<btCollisionShape>> m_childShapes;
    std::unique_ptr<btRigidBody> m_body;
    Powertrain m_powertrain;
    DriverInput m_input;
    int m_pendingShift = 0;
    float m_target[2] = {0.5f, 0.5f};
    float m_steer = 0;            // smoothed steering, -1..1
    float m_speedKmh = 0;
    float m_drivenWheelRpm = 0;
    bool m_drivenWheelsFree = false;
    float m_fuelTank;
    float m_steeringHelperStrength = 0.1f;
    float m_damage = 0;
    int m_fittedWheels = -1;
    bool m_brakeFromMotion = false;
    bool m_heldBrake = false;
    bool m_fuelCut = false;
    bool m_frozen = false;
    bool m_customization = false;
    bool m_lowBeam = false;
    bool m_daytimeLights = false;
    bool m_previewSmoke = false;
    bool m_previewFlame = false;
    bool m_absActive = false;
    bool m_tcsActive = false;
    bool m_espActive = false;
    float m_handbrake = 0;
    bool m_inWorld = true;
    // Where PostStep last put the car object: anything else means game code moved it.
    bool m_placed = false;
    Vec3 m_placedPosition;
    Quat m_placedRotation;
};

} // namespace sg::bullet
