/*
 * Simulates a car as one Bullet rigid body whose wheels are rays cast down from the body instead
 * of bodies of their own. PreStep runs before the world step: it takes over any move of the game
 * object, casts the wheel rays, turns driver input into steering, drive and brake torque, then
 * applies suspension, tyre and aid impulses in that order. PostStep runs after the world step and
 * writes the resulting pose to the car and wheel objects. The WheelData entries carry state
 * between these stages: the rays set the contact, the suspension sets the load, and the tyres turn
 * load into grip. Driven-wheel speed goes back to the powertrain one step later. Bullet places a
 * body by its centre of mass while the game object has its own origin, so poses are shifted by
 * m_com on the way in and out.
 */
#include "backends/bullet/bullet_vehicle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace sg::bullet {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = 180.0f / kPi;
constexpr float kGravity = 9.81f;

// Tyres: peak friction, the share left while sliding, and the slip angle of the peak.
constexpr float kGrip = 1.05f;
constexpr float kSlideShare = 0.8f;
constexpr float kPeakSlipAngle = 0.14f;
// Below this speed along the tyre the slip angle is taken against it, so it stays defined.
constexpr float kMinSlipSpeed = 0.5f;
// A spinning tyre keeps this share of its sideways grip.
constexpr float kSpinningSideGrip = 0.35f;
// Share of the friction limit that drive force may use under traction control. At 0.9 the friction
// circle still leaves sqrt(1 - 0.81) = 0.44 of the limit for cornering.
constexpr float kTcsShare = 0.9f;
constexpr float kAbsShare = 0.92f;
// Resistance as a share of the wheel's load: 4000 N of load gives 60 N against rolling.
constexpr float kRolling = 0.015f;
// Loads above this many times the car's weight per wheel do not add grip (landings).
constexpr float kMaxLoadShare = 2.5f;
// Tyre forces act this share of the way from the centre of mass down to the ground: lower
// values keep the car from rolling over in hard corners.
constexpr float kRollInfluence = 0.35f;
constexpr float kRearBrakeShare = 0.7f;
// Only for how a wheel in the air spins up (kg m^2, rad/s).
constexpr float kWheelInertia = 1.5f;
constexpr float kMaxSpin = 300;

// Suspension: the bump stop past full compression, and the anti-roll bars (N/m).
constexpr float kBumpStiffness = 10;
// Force per metre of difference in compression between the left and right wheel: 0.02 m of roll at
// the front adds 120 N on the compressed side and takes 120 N off the other.
constexpr float kAntiRollFront = 6000;
constexpr float kAntiRollRear = 4000;

// Steering: the wheel turns at most this far standing, and this far at kSteerFadeSpeed km/h.
constexpr float kSteerStanding = 35 / kDeg;
constexpr float kSteerAtSpeed = 10 / kDeg;
constexpr float kSteerFadeSpeed = 150;
// Limit on the sum of driver steering and counter-steer, which could otherwise add up to more than
// 50 degrees.
constexpr float kMaxSteer = 40 / kDeg;
// At 4 units per second the steering goes from centre to full lock in a quarter of a second.
constexpr float kSteerRate = 4;        // input units per second
constexpr float kSteerReturnRate = 6;
constexpr float kCounterSteer = 0.6f;  // share of the drift angle steered into
constexpr float kMaxCounterSteer = 20 / kDeg;

// Aids.
constexpr float kSteeringHelpRate = 4;  // per second at strength 1
constexpr float kEspMargin = 0.05f;     // rad/s of yaw beyond what the steering asks
constexpr float kEspRate = 3;           // per second

// The top-speed governor fades the throttle over the last few km/h.
constexpr float kGovernorBand = 1;

// Air: drag area (Cd x frontal area, m^2) and lift area pressing the car down.
constexpr float kAirDensity = 1.2f;
constexpr float kDragArea = 0.7f;
constexpr float kDownforceArea = 0.35f;

// Zero counts as positive, so a factor built from this is not zero.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// Sideways force as a share of the peak, for a slip angle that must not be negative. It rises in a
// straight line to 1 at 0.14 rad, falls to 0.8 at 0.28 rad and stays there; 0.21 rad gives 0.9.
float LateralCurve(float slipAngle)
{
    if (slipAngle <= kPeakSlipAngle) return slipAngle / kPeakSlipAngle;
    float past = std::min(1.0f, (slipAngle - kPeakSlipAngle) / kPeakSlipAngle);
    return 1.0f - (1.0f - kSlideShare) * past;
}

// Wheels 0 and 1 are the front axle; every higher index, extra wheels included, counts as rear.
bool OnAxle(int index, Axle axle) { return (index < 2) == (axle == Axle::Front); }

// Exact hit of a ray (from + dir * t, t in 0..length) on a box: Bullet's general convex ray cast
// is off by centimetres on boxes the size of a road, which a suspension cannot live with.
bool RayBox(const btVector3& from, const btVector3& dir, float length, const btTransform& box, const btVector3& half,
            float& t, btVector3& normal)
{
    // The transpose of a rotation is its inverse, so this brings the ray into the box's own axes,
    // where each pair of faces is a simple range from -half to +half.
    const btMatrix3x3& basis = box.getBasis();
    const btVector3 o = basis.transpose() * (from - box.getOrigin());
    const btVector3 d = basis.transpose() * dir;
    // The part of the ray still inside all ranges checked so far. Each axis can only shrink it,
    // and once it is empty the ray misses.
    float near = 0, far = length;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces would divide by almost zero. It either runs between
        // them for its whole length or misses the box.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        // Which face the ray enters by: the negative one unless the ray runs against the axis.
        // Straight down from y = 2 onto half height 0.5 gives t1 = 2.5 and t2 = 1.5; the swap
        // makes 1.5 the entry, with the normal up.
        float enterSide = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            enterSide = 1;
        }
        // Near starts at 0, so faces behind the start do not count, and axis stays -1 when the ray
        // begins inside the box.
        if (t1 > near) {
            near = t1;
            axis = i;
            side = enterSide;
        }
        far = std::min(far, t2);
        if (near > far) return false;
    }
    // A ray that starts inside the box hits it at once, pushing straight out of its top.
    btVector3 local(0, 0, 0);
    if (axis < 0) local[1] = 1;
    else local[axis] = side;
    t = near;
    normal = basis * local;
    return true;
}

// The closest hit of a wheel's ray on anything but the car's own body. The broadphase finds the
// candidates; mirrored boxes are hit exactly, everything else through Bullet's own ray test.
class WheelRay final : public btBroadphaseRayCallback {
public:
    // The two ends must differ, because the direction is divided by the length. The inverse
    // direction, signs and m_lambda_max are what Bullet's broadphase reads from the callback, so
    // they must be set before Cast.
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : m_from(from), m_to(to), m_self(self), m_length(float((to - from).length())), m_closest(m_length)
    {
        m_dir = (to - from) / m_length;
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse in place of a division by zero, which keeps the
            // bounding box test defined for rays along an axis.
            m_rayDirectionInverse[i] = m_dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / m_dir[i];
            m_signs[unsigned(i)] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = m_dir.dot(to - from);
    }

    void Cast(btCollisionWorld& world) { world.getBroadphase()->rayTest(m_from, m_to, *this); }

    // Candidates do not arrive sorted by distance, so a hit counts only if it beats m_closest.
    // Returning true carries on to the next candidate.
    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers take no weight, and wheels do not drive on them.
        if (object == m_self || (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (object->getUserIndex() == kKindStatic && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            float t;
            btVector3 n;
            // Bullet keeps a box's extents with the collision margin taken off; this call gives
            // the full outer size, so the wheel meets the real surface.
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            if (RayBox(m_from, m_dir, m_length, object->getWorldTransform(), half, t, n) && t < m_closest)
                Take(object, t, n, -1);
            return true;
        }
        // Bullet reports the hit as a fraction from 0 to 1 of the ray. Times the length it is in
        // metres, and so comparable with the RayBox distances.
        btCollisionWorld::ClosestRayResultCallback result(m_from, m_to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), m_from), btTransform(btQuaternion::getIdentity(), m_to),
                                        const_cast<btCollisionObject*>(object), shape, object->getWorldTransform(), result);
        if (result.hasHit() && float(result.m_closestHitFraction) * m_length < m_closest)
            Take(object, float(result.m_closestHitFraction) * m_length, result.m_hitNormalWorld.normalized(), -1);
        return true;
    }

    bool hit = false;
    // Metres from the ray's start. This, the point and the normal mean something only when hit is
    // true.
    float distance = 0;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
    int part = -1;

private:
    // Lowers m_closest together with the public result, so the next candidate has to be nearer
    // than this one.
    void Take(const btCollisionObject* o, float t, const btVector3& n, int childPart)
    {
        hit = true;
        m_closest = distance = t;
        point = m_from + m_dir * t;
        normal = n;
        object = o;
        part = childPart;
    }

    btVector3 m_from, m_to, m_dir;
    const btCollisionObject* m_self;
    // Must stay declared before m_closest, which is initialised from it; members are initialised
    // in the order of declaration.
    float m_length;
    float m_closest;
};

} // namespace

// The user index tells which type the user pointer holds, so the two must always be set as a pair
// or the cast reads the wrong type. A scene body with an index out of range answers with its first
// collider; a null object or an unknown kind gives null.
Collider* EngineColliderOf(const btCollisionObject* object, int childIndex)
{
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
    case kKindStatic: return static_cast<const StaticBody*>(object->getUserPointer())->collider.get();
    case kKindVehicle: return static_cast<const BulletVehicle*>(object->getUserPointer())->EngineColliderOfPart(childIndex);
    case kKindTrigger: return static_cast<const TriggerBody*>(object->getUserPointer())->collider.get();
    case kKindBody: {
        const auto* b = static_cast<const SceneBody*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < int(b->colliders.size())) return b->colliders[std::size_t(childIndex)].get();
        return b->colliders.empty() ? nullptr : b->colliders.front().get();
    }
    default: return nullptr;
    }
}

// Finds the wheels first, then builds the compound shape, then the body. The shapes must be
// complete before the inertia is calculated from them.
BulletVehicle::BulletVehicle(KitShared& shared, GameObject& car, const VehicleDesign& design)
    : m_shared(shared),
      m_object(&car),
      m_objectName(car.name),
      m_design(design),
      m_s(design.settings),
      m_com(design.centerOfMass),
      m_fuelTank(design.fuelTankCapacity)
{
    const Quat carRotation = car.Rotation();
    const Quat toCar = carRotation.Inverse();

    const int count = 4 + std::max(0, design.extraRearWheels);
    m_wheels.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        WheelData& w = m_wheels[std::size_t(i)];
        // Extra wheels go in pairs behind the rear axle, even numbers on the left. With a 2.6 m
        // wheelbase and no wheel objects, the first pair lies at z = -1.3 - 1.3 = -2.6 and the
        // second at -3.9.
        const int extra = i - 4;
        w.front = i < 2;
        w.left = i < 4 ? i % 2 == 0 : extra % 2 == 0;
        std::string name = i < 4 ? std::string(kWheelObjectNames[i]) : std::string(kExtraWheelObjectPrefix) + std::to_string(extra);
        if (GameObject* o = car.FindDescendant(name)) {
            w.object = o;
            // The wheel object's place at this moment becomes the top of its travel: PostStep
            // moves it down from here by the extension.
            w.hardpoint = car.InverseTransformPoint(o->Position());
            // The wheel's own orientation relative to the car, kept so that PostStep can put
            // steer, camber and spin on top of it.
            w.baseRotation = toCar * o->Rotation();
        } else {
            float z = w.front ? design.wheelbase * 0.5f : -design.wheelbase * 0.5f;
            if (extra >= 0) z -= 1.3f * float(extra / 2 + 1);
            w.hardpoint = {w.left ? -design.trackWidth * 0.5f : design.trackWidth * 0.5f, design.wheelHeight, z};
        }
    }
    // The body does not exist yet at this point, so the stance settings must not depend on it.
    ApplySettings(design.settings, SettingsPart::Stance);

    // The body: one part per solid collider of the car, or the design's box when it has none.
    m_shape = std::make_unique<btCompoundShape>();
    std::vector<Collider*> colliders;
    car.GetComponentsInChildren(colliders, true);
    for (Collider* c : colliders) {
        if (c->isTrigger) continue;
        GameObject& o = c->gameObject();
        Vec3 scale = o.LossyScale();
        Vec3 center = car.InverseTransformPoint(o.TransformPoint(c->center));
        Quat rotation = toCar * o.Rotation();
        std::unique_ptr<btCollisionShape> shape;
        if (c->shape == Collider::Shape::Sphere) {
            // A sphere cannot be stretched, so the largest scale axis counts: radius 0.5 at scale
            // (1, 2, 1) becomes 1.0. The absolute values allow for mirrored objects with negative
            // scale.
            float r = c->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
            shape = std::make_unique<btSphereShape>(r);
        } else {
            Vec3 half{std::abs(c->size.x * scale.x) * 0.5f, std::abs(c->size.y * scale.y) * 0.5f,
                      std::abs(c->size.z * scale.z) * 0.5f};
            shape = std::make_unique<btBoxShape>(ToBt(half));
        }
        // The compound shape keeps only a raw pointer, so m_childShapes has to own the part for as
        // long as the compound lives. Child shape, m_childShapes and m_partColliders share one
        // index, which EngineColliderOfPart relies on.
        m_shape->addChildShape(btTransform(ToBt(rotation), ToBt(center - m_com)), shape.get());
        m_childShapes.push_back(std::move(shape));
        m_partColliders.emplace_back(c);
    }
    // The fallback box adds no entry to m_partColliders, so EngineCollider returns null for such a
    // car.
    if (m_childShapes.empty()) {
        auto box = std::make_unique<btBoxShape>(ToBt(design.bodySize * 0.5f));
        m_shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(design.bodyCenter - m_com)), box.get());
        m_childShapes.push_back(std::move(box));
    }

    btVector3 inertia(0, 0, 0);
    m_shape->calculateLocalInertia(design.mass, inertia);
    // Without a motion state, the pose is read straight from the body in PostStep.
    btRigidBody::btRigidBodyConstructionInfo info(design.mass, nullptr, m_shape.get(), inertia);
    info.m_startWorldTransform = btTransform(ToBt(carRotation), ToBt(car.Position() + carRotation * m_com));
    info.m_friction = 0.4f;
    info.m_restitution = 0.1f;
    info.m_angularDamping = 0.05f;
    m_body = std::make_unique<btRigidBody>(info);
    // The wheels hold the car up with impulses on every step, and a sleeping body would not be
    // moved by them.
    m_body->setActivationState(DISABLE_DEACTIVATION);
    m_body->setUserIndex(kKindVehicle);
    // The world's callbacks reach the car through this address, so the object must not move in
    // memory while the body exists.
    m_body->setUserPointer(this);
    // A car covers a metre per step at top speed: sweep it so it cannot pass through a thin wall.
    m_body->setCcdMotionThreshold(0.5f);
    // The sweep uses a 0.3 m sphere and starts once a step covers more than 0.5 m; at 60 steps a
    // second that is above 30 m/s, or 108 km/h.
    m_body->setCcdSweptSphereRadius(0.3f);
    m_shared.world->addRigidBody(m_body.get());
    m_powertrain.Fit(m_design, m_s);
}

BulletVehicle::~BulletVehicle()
{
    // The world holds a raw pointer to the body, so it has to come out before the members are
    // destroyed. A car already taken out by SetInWorld is not removed twice.
    if (m_inWorld) m_shared.world->removeRigidBody(m_body.get());
}

// Follows a rename while the game object lives, and falls back to the name noted at construction
// once it is gone.
std::string BulletVehicle::ObjectName() const
{
    GameObject* o = m_object.get();
    return o ? o->name : m_objectName;
}

// The first collider that still exists, since game code may destroy some of them during the car's
// life.
Collider* BulletVehicle::EngineCollider() const
{
    for (const auto& c : m_partColliders)
        if (Collider* live = c.get()) return live;
    return nullptr;
}

// A part number out of range, or a part whose collider is gone, gets whatever live collider the
// car still has.
Collider* BulletVehicle::EngineColliderOfPart(int childIndex) const
{
    if (childIndex >= 0 && childIndex < int(m_partColliders.size()))
        if (Collider* c = m_partColliders[std::size_t(childIndex)].get()) return c;
    return EngineCollider();
}

const btCollisionObject* BulletVehicle::GroundObject(int i) const
{
    if (i < 0 || i >= int(m_wheels.size())) return nullptr;
    const WheelData& w = m_wheels[std::size_t(i)];
    // The grounded flag decides, because Teleport clears only that flag and leaves the old ground
    // pointer in place.
    return w.grounded ? w.ground : nullptr;
}

int BulletVehicle::GroundPart(int i) const { return i >= 0 && i < int(m_wheels.size()) ? m_wheels[std::size_t(i)].groundPart : -1; }

GameObject* BulletVehicle::WheelObject(int i) const
{
    return i >= 0 && i < int(m_wheels.size()) ? m_wheels[std::size_t(i)].object.get() : nullptr;
}

// The enum value is the index into m_wheels. This version, used by the setters, logs a warning for
// a wheel the car lacks; the const one returns null silently.
BulletVehicle::WheelData* BulletVehicle::Find(Wheel wheel)
{
    int i = static_cast<int>(wheel);
    if (i >= 0 && i < int(m_wheels.size())) return &m_wheels[std::size_t(i)];
    LogWarning("vehicle", m_objectName + " has no wheel " + std::to_string(i));
    return nullptr;
}

const BulletVehicle::WheelData* BulletVehicle::Find(Wheel wheel) const
{
    int i = static_cast<int>(wheel);
    return i >= 0 && i < int(m_wheels.size()) ? &m_wheels[std::size_t(i)] : nullptr;
}

template <class F> void BulletVehicle::ForAxle(Axle axle, F&& apply)
{
    for (std::size_t i = 0; i < m_wheels.size(); ++i)
        if (OnAxle(int(i), axle)) apply(m_wheels[i]);
}

// The hardpoint relative to the centre of mass, as the body transform expects. The offset is
// mirrored, so a positive value moves wheels on both sides outwards.
btVector3 BulletVehicle::HardpointLocal(const WheelData& w) const
{
    Vec3 p = w.hardpoint;
    p.x += w.left ? -w.offset : w.offset;
    return ToBt(p - m_com);
}

// Blends in a straight line between the two limits: 22.5 degrees at 75 km/h, and 10 degrees from
// 150 km/h on.
float BulletVehicle::MaxSteerAngle() const
{
    float t = std::clamp(m_speedKmh / kSteerFadeSpeed, 0.0f, 1.0f);
    return kSteerStanding + (kSteerAtSpeed - kSteerStanding) * t;
}

// ---------------------------------------------------------------- the step

void BulletVehicle::CastWheels(const btTransform& body)
{
    // The rays follow the car's own up axis and not the world's, so the suspension works the same
    // on slopes and banked roads.
    const btVector3 up = body.getBasis().getColumn(1);
    for (WheelData& w : m_wheels) {
        // Reaches to the bottom of a fully extended wheel. With 0.2 m travel and 0.35 m radius
        // that is 0.55 m; a hit at 0.45 m means 0.10 m of compression, and one at 0.30 m means
        // 0.25 m, which is past the travel.
        const float length = w.travel + m_design.wheelRadius;
        const btVector3 from = body * HardpointLocal(w);
        const btVector3 to = from - up * length;
        WheelRay ray(from, to, m_body.get());
        ray.Cast(*m_shared.world);
        w.grounded = ray.hit;
        // Point and normal keep their old values in the air, so they may be read only while
        // grounded is true.
        if (!w.grounded) {
            w.compression = 0;
            w.ground = nullptr;
            w.groundPart = -1;
            w.load = 0;
            continue;
        }
        // Past full compression (the hardpoint nearer the ground than the radius) the bump stop works.
        w.compression = w.travel - (ray.distance - m_design.wheelRadius);
        w.point = ray.point;
        w.normal = ray.normal;
        w.ground = ray.object;
        w.groundPart = ray.part;
    }
}

// Works in two passes: all forces are computed from the same body velocity and applied only
// afterwards. Applying them one by one would let the first wheel's impulse change the damper speed
// seen by the next.
void BulletVehicle::ApplySuspension(float dt, const btTransform& body)
{
    const btVector3 com = body.getOrigin();
    // The most one wheel may push, three times the car's weight: 44145 N for 1500 kg. It keeps a
    // hard landing from throwing the car back into the air.
    const float maxForce = m_design.mass * kGravity * 3;
    // A member buffer that keeps its memory from step to step, so no allocation is needed once it
    // has grown to the wheel count.
    std::vector<float>& forces = m_forces;
    forces.assign(m_wheels.size(), 0.0f);
    for (std::size_t i = 0; i < m_wheels.size(); ++i) {
        WheelData& w = m_wheels[i];
        if (!w.grounded) continue;
        // The compression at which the spring gives no force: target 0.5 with 0.2 m travel rests
        // at 0.1 m.
        const float rest = m_target[w.front ? 0 : 1] * w.travel;
        const btVector3 vc = m_body->getVelocityInLocalPoint(w.point - com);
        // Positive while the wheel is being pressed in, so the damper adds force on the way in and
        // takes it away on the way out.
        const float rate = -float(vc.dot(w.normal));
        // With spring 35000, compression 0.12, rest 0.05, damper 4500 and a rate of 0.1 m/s this
        // gives 2450 + 450 = 2900 N.
        float force = w.spring * (w.compression - rest) + w.damper * rate;
        if (w.compression > w.travel) force += kBumpStiffness * w.spring * (w.compression - w.travel);
        if (i < 4) {
            // Flipping the lowest bit pairs 0 with 1 and 2 with 3, the two wheels of one axle.
            // Extra wheels have no bar, and neither does a wheel whose partner is in the air.
            const WheelData& partner = m_wheels[i ^ 1u];
            if (partner.grounded) force += (w.front ? kAntiRollFront : kAntiRollRear) * (w.compression - partner.compression);
        }
        // The lower limit matters on rebound, where the damper term could turn the sum negative
        // and pull the car down to the road.
        forces[i] = std::clamp(force, 0.0f, maxForce);
    }
    for (std::size_t i = 0; i < m_wheels.size(); ++i) {
        WheelData& w = m_wheels[i];
        // ApplyTyres takes its grip from this load, so the suspension has to run first.
        w.load = forces[i];
        if (w.grounded && w.load > 0) m_body->applyImpulse(w.normal * (w.load * dt), w.point - com);
    }
}

// Gives each grounded wheel a friction budget of grip times load. Drive and braking use it first,
// and sideways force gets what the friction circle leaves. Wheels in the air only update their
// spin.
void BulletVehicle::ApplyTyres(float dt, const btTransform& body)
{
    const btMatrix3x3& basis = body.getBasis();
    const btVector3 right = basis.getColumn(0);
    const btVector3 up = basis.getColumn(1);
    const btVector3 fwd = basis.getColumn(2);
    const btVector3 com = body.getOrigin();
    const float radius = m_design.wheelRadius;
    // For 1500 kg on four wheels: 3679 N each, times 2.5, about 9200 N. It limits grip only; the
    // suspension still carries the full load.
    const float maxLoad = m_design.mass * kGravity / float(m_wheels.size()) * kMaxLoadShare;

    // Every tyre works from the same state of the body, so no wheel goes first; the share that
    // would cancel a contact's motion outright is split among the wheels on the ground.
    int groundedCount = 0;
    for (const WheelData& w : m_wheels) groundedCount += w.grounded ? 1 : 0;
    // With four wheels down each may cancel a quarter of the motion at its contact. If each
    // cancelled all of it, together they would overshoot and shake the car.
    const float cancelShare = 1.0f / float(std::max(1, groundedCount));
    std::vector<std::pair<btVector3, btVector3>>& impulses = m_impulses;
    impulses.clear();

    float drivenRpm = 0;
    int drivenGrounded = 0;
    bool drivenFree = false;
    for (WheelData& w : m_wheels) {
        // All and Biased drive both axles; Front and Rear each leave one rolling freely.
        const bool driven = w.front ? m_s.drivetrain != DrivetrainMode::Rear : m_s.drivetrain != DrivetrainMode::Front;
        w.spinning = false;
        if (!w.grounded) {
            w.forwardSlip = w.sidewaysSlip = 0;
            // A wheel in the air keeps turning, slowly losing speed, or spins up with the engine.
            if (driven && w.driveTorque != 0) w.spinRate = std::clamp(w.spinRate + w.driveTorque / kWheelInertia * dt, -kMaxSpin, kMaxSpin);
            else w.spinRate *= 0.99f;
            if (w.handbrake || w.brakeTorque > 0) w.spinRate = 0;
            w.spin += w.spinRate * dt;
            if (driven) drivenFree = true;
            continue;
        }
        const btVector3 n = w.normal;
        const float c = std::cos(w.steer), s = std::sin(w.steer);
        btVector3 heading = fwd * c + right * s;
        // Takes out the part that points into the ground, so tyre forces act along the surface
        // even on a slope.
        heading -= n * heading.dot(n);
        // When the wheel's heading is parallel to the ground normal, as with the car standing on
        // its nose, no rolling direction exists and the wheel gives no force.
        if (heading.length2() < 1e-8f) continue;
        heading.normalize();
        // With the normal up and the heading forward this points to the car's right, so positive
        // vLat is a slide to the right.
        const btVector3 across = n.cross(heading);

        const btVector3 rel = w.point - com;
        // Keeps only 35% of the height below the centre of mass: a contact 0.5 m down acts as if
        // 0.175 m down, with a shorter lever to roll the car.
        const btVector3 at = rel - up * (rel.dot(up) * (1 - kRollInfluence));
        const btVector3 vc = m_body->getVelocityInLocalPoint(rel);
        const float vLong = float(vc.dot(heading));
        const float vLat = float(vc.dot(across));
        const float load = std::min(w.load, maxLoad);
        const float grip = kGrip * (w.front ? m_shared.behaviour.frontGrip : m_shared.behaviour.rearGrip);
        const float impulseMax = grip * load * dt;
        // The denominator is the speed gained per unit of impulse at this point, so its inverse is
        // the mass felt there. Speed times this value is the impulse that cancels this wheel's
        // share of the motion.
        const float massLong = cancelShare / float(m_body->computeImpulseDenominator(com + at, heading));
        const float massLat = cancelShare / float(m_body->computeImpulseDenominator(com + at, across));
        // Taking the size of the forward speed keeps the sign the same in reverse. At 0.1 m/s both
        // forward and sideways the lower bound gives atan(0.1 / 0.5) = 0.2 rad and not 0.79.
        const float slipAngle = std::atan2(vLat, std::max(std::abs(vLong), kMinSlipSpeed));
        w.sidewaysSlip = slipAngle;

        float brakeForce = w.brakeTorque / radius;
        // Below 1 m/s the limit is off, so the brakes can hold the car with their full force at a
        // standstill.
        if (m_s.abs && brakeForce > kAbsShare * grip * load && std::abs(vLong) > 1) {
            brakeForce = kAbsShare * grip * load;
            m_absActive = true;
        }
        // The handbrake locks the wheel even with ABS. Below 1 m/s the foot brake does not lock
        // it; the hold impulse further down brings it to rest.
        const bool locked = w.handbrake || (!m_s.abs && brakeForce > grip * load && std::abs(vLong) > 1);

        btVector3 impulse(0, 0, 0);
        if (locked) {
            // A locked tyre slides against its motion over the ground, whatever way it points.
            btVector3 slide = vc - n * vc.dot(n);
            const float speed = float(slide.length());
            if (speed > kMinSlipSpeed) {
                impulse = slide * (-kSlideShare * impulseMax / speed);
            } else {
                // Close to standstill a friction impulse of set size would push past zero and make
                // the car jitter. This one cancels the remaining speed and is cut to the friction
                // limit if it is larger.
                impulse = -(heading * (vLong * massLong) + across * (vLat * massLat));
                const float len = float(impulse.length());
                if (len > impulseMax && len > 0) impulse *= impulseMax / len;
            }
            w.forwardSlip = -1;
            w.spinRate = 0;
        } else {
            const float driveImpulse = w.driveTorque / radius * dt;
            // Brakes and rolling resistance stop the wheel, but never push it back past a standstill.
            const float resist = (brakeForce + kRolling * load) * dt;
            // The impulse that would bring the wheel to rest after the drive has acted, limited to
            // what the brakes can give. With a resistance of 20, a need of -50 becomes -20, while
            // a need of -5 is met in full and stops the wheel.
            const float holdImpulse = std::clamp(-vLong * massLong - driveImpulse, -resist, resist);
            float longImpulse = driveImpulse + holdImpulse;
            if (std::abs(longImpulse) > impulseMax) {
                // Tells wheelspin from overbraking: only a drive that outweighs the resistance can
                // spin the tyre or bring in traction control.
                const bool driving = std::abs(driveImpulse) > resist;
                if (driving && m_s.tcs) {
                    longImpulse = Sign(longImpulse) * kTcsShare * impulseMax;
                    m_tcsActive = true;
                } else if (driving) {
                    longImpulse = Sign(longImpulse) * kSlideShare * impulseMax;
                    w.spinning = true;
                } else {
                    longImpulse = Sign(longImpulse) * impulseMax;
                }
            }
            const float curve = -Sign(slipAngle) * grip * load * LateralCurve(std::abs(slipAngle)) * dt;
            const float cancel = -vLat * massLat;
            // The smaller of the tyre's force and the force that ends the slide. At low sideways
            // speed the curve alone could reverse the slide within a single step.
            float latImpulse = std::abs(curve) < std::abs(cancel) ? curve : cancel;
            // The friction circle: a spinning tyre uses 0.8 of its budget lengthwise, which leaves
            // 0.6 sideways, cut by kSpinningSideGrip to 0.21. The lower bound of 0 keeps rounding
            // from giving the root of a negative number.
            float sideMax = std::sqrt(std::max(0.0f, impulseMax * impulseMax - longImpulse * longImpulse));
            if (w.spinning) sideMax *= kSpinningSideGrip;
            latImpulse = std::clamp(latImpulse, -sideMax, sideMax);
            impulse = heading * longImpulse + across * latImpulse;
            // A signal more than a measured slip: 1 for a spinning tyre, -1 for a locked one, and
            // up to 0.2 either way while it grips. The check on impulseMax covers a wheel touching
            // without load.
            w.forwardSlip = w.spinning ? 1.0f : (impulseMax > 0 ? 0.2f * longImpulse / impulseMax : 0.0f);
            // A gripping wheel turns at road speed. A spinning one turns half as fast again plus 5
            // rad/s in the drive direction, so it visibly spins even when the car stands still.
            w.spinRate = vLong / radius * (w.spinning ? 1.5f : 1.0f) + (w.spinning ? Sign(w.driveTorque) * 5.0f : 0.0f);
        }
        impulses.emplace_back(impulse, at);
        w.spin += w.spinRate * dt;
        if (driven) {
            drivenRpm += vLong / radius;
            ++drivenGrounded;
            drivenFree = drivenFree || w.spinning;
        }
    }
    for (const auto& [impulse, at] : impulses) m_body->applyImpulse(impulse, at);
    // The mean of the grounded driven wheels, from rad/s to turns per minute: 100 rad/s is 955. It
    // uses road speed, not the raised rate of a spinning wheel, and PreStep reads it on the next
    // step.
    m_drivenWheelRpm = drivenGrounded > 0 ? drivenRpm / float(drivenGrounded) * 60 / (2 * kPi) : 0.0f;
    // One driven wheel spinning or in the air is enough to count as free.
    m_drivenWheelsFree = drivenFree || drivenGrounded == 0;
}

// Air forces act at all times, but the steering help and ESP need three wheels on the ground and
// more than 5 km/h. Both aids change the body's velocity directly and do not go through the tyres.
void BulletVehicle::ApplyAids(float dt, const btTransform& body)
{
    const btMatrix3x3& basis = body.getBasis();
    const btVector3 right = basis.getColumn(0);
    const btVector3 up = basis.getColumn(1);
    const btVector3 fwd = basis.getColumn(2);
    btVector3 v = m_body->getLinearVelocity();

    // Air: drag against the motion, and a little downforce that grows with speed.
    const float speed = float(v.length());
    const float vLong = float(v.dot(fwd));
    // At 50 m/s forward this is 1050 N of drag and 525 N of downforce. Drag works along the actual
    // motion, downforce along the car's own down axis.
    btVector3 air = -v * (0.5f * kAirDensity * kDragArea * speed) - up * (0.5f * kAirDensity * kDownforceArea * vLong * vLong);
    m_body->applyCentralImpulse(air * dt);

    int grounded = 0;
    for (const WheelData& w : m_wheels) grounded += w.grounded ? 1 : 0;
    // The aids stand back while the handbrake is pulled, so the car can be thrown into a drift.
    const bool aidsAllowed = grounded >= 3 && m_handbrake < 0.1f && m_speedKmh > 5;
    if (!aidsAllowed) return;

    // Read again because the air impulse has just changed it.
    v = m_body->getLinearVelocity();
    const float along = float(v.dot(fwd));
    const float side = float(v.dot(right));
    if (m_s.steeringHelper) {
        // Turn the velocity towards the heading, keeping the speed.
        float k = std::clamp(m_steeringHelperStrength * m_shared.behaviour.steeringHelp * kSteeringHelpRate * dt, 0.0f, 0.5f);
        float newSide = side * (1 - k);
        // What is taken from the side goes into the forward part: 20 forward and 2 sideways with k
        // = 0.1 become 20.02 and 1.8, the same total speed. Sign keeps a reversing car going
        // backwards.
        float newAlong = Sign(along) * std::sqrt(std::max(0.0f, along * along + side * side - newSide * newSide));
        m_body->setLinearVelocity(v + right * (newSide - side) + fwd * (newAlong - along));
    }
    if (m_s.esp && m_speedKmh > 20) {
        float front = 0, rear = 0;
        int nFront = 0, nRear = 0;
        for (const WheelData& w : m_wheels) {
            (w.front ? front : rear) += w.hardpoint.z;
            ++(w.front ? nFront : nRear);
        }
        // The distance between the mean front and mean rear axle, so extra rear wheels lengthen
        // it. The lower bound keeps the division below defined.
        const float wheelbase = std::max(0.5f, front / float(std::max(1, nFront)) - rear / float(std::max(1, nRear)));
        const float yaw = float(m_body->getAngularVelocity().dot(up));
        // The fastest turn the tyres can hold at this speed, with 20% to spare: at 20 m/s, 1.05 x
        // 9.81 / 20 x 1.2 = 0.62 rad/s.
        const float cap = kGrip * kGravity / std::max(std::abs(along), 1.0f) * 1.2f;
        // The yaw rate of a car that follows its front wheels without slipping. At 20 m/s, 0.1 rad
        // of steering and a 2.6 m wheelbase it is 0.77 rad/s, which the cap cuts to 0.62.
        const float desired = std::clamp(along * std::tan(m_wheels[0].steer) / wheelbase, -cap, cap);
        // Oversteer: the car turns faster than the steering asks, or turns against it.
        if (std::abs(yaw) > std::abs(desired) + kEspMargin && (yaw * desired >= 0 || std::abs(desired) < kEspMargin)) {
            const btVector3 correction = up * (-(yaw - desired) * std::min(1.0f, kEspRate * dt));
            // Multiplying by the inertia cancels the inverse inertia Bullet applies to a torque
            // impulse, so the yaw changes by exactly the correction, whatever the car's mass.
            m_body->applyTorqueImpulse(m_body->getInvInertiaTensorWorld().inverse() * correction);
            m_espActive = true;
        }
    }
}

// Lets two pedals do for an automatic car: at a standstill the brake selects reverse and the
// throttle selects first again. In reverse the pedals are swapped, so the brake pedal drives and
// the throttle brakes. With manual gears nothing changes.
void BulletVehicle::SelectGearForPedals(float& drive, float& brake)
{
    if (!m_shared.automaticGears) return;
    const bool standing = m_speedKmh < 2;
    // A brake held from motion down to a standstill only holds the car; pressed again, it reverses.
    if (brake < 0.1f) m_brakeFromMotion = false;
    else if (m_speedKmh > 3) m_brakeFromMotion = true;
    // Braking from 50 km/h to rest sets m_brakeFromMotion, which blocks reverse until the pedal
    // drops below 0.1. The next press at a standstill then selects it.
    const int gear = m_powertrain.SelectedGear();
    if (gear >= 0 && standing && brake > 0.1f && drive < 0.1f && !m_brakeFromMotion) m_powertrain.SelectGear(-1);
    else if (gear < 0 && standing && drive > 0.1f) m_powertrain.SelectGear(1);
    else if (gear == 0) m_powertrain.SelectGear(1);
    // Asks for the gear again because the lines above may have changed it in this same step.
    if (m_powertrain.SelectedGear() < 0) std::swap(drive, brake);
}

// Compares the object with the pose PostStep left on it; a difference means something else has
// moved it. Before the first PostStep there is no pose to compare with.
void BulletVehicle::FollowObjectMoves()
{
    GameObject* car = m_object.get();
    if (!car || !m_placed) return;
    const Vec3 position = car->Position();
    const Quat rotation = car->Rotation();
    // The size of the dot product is 1 for equal rotations, and taking it without sign matters
    // because q and -q are the same rotation. The limit of 1 - 1e-6 lets through turns of up to
    // about 0.16 degrees.
    const float turned = std::abs(rotation.x * m_placedRotation.x + rotation.y * m_placedRotation.y + rotation.z * m_placedRotation.z +
                                  rotation.w * m_placedRotation.w);
    if ((position - m_placedPosition).Length() < 1e-4f && turned > 1 - 1e-6f) return;
    // Game code moved the car (a turntable, a car wash): the body goes where the object is.
    m_body->setCenterOfMassTransform(btTransform(ToBt(rotation), ToBt(position + rotation * m_com)));
    if (m_frozen) {
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // The broadphase would otherwise keep the body's old bounds, and rays or contacts could miss
    // it at its new place.
    if (m_inWorld) m_shared.world->updateSingleAabb(m_body.get());
}

void BulletVehicle::SetInWorld(bool in)
{
    // Adding or removing a body twice would upset the world's lists, so a repeated call does
    // nothing.
    if (in == m_inWorld) return;
    if (in) m_shared.world->addRigidBody(m_body.get());
    else m_shared.world->removeRigidBody(m_body.get());
    m_inWorld = in;
}

void BulletVehicle::PreStep(float dt)
{
    m_absActive = m_tcsActive = m_espActive = false;
    // Has to come before the transform is read, or the rays would start from where the car used to
    // be.
    FollowObjectMoves();
    const btTransform body = m_body->getCenterOfMassTransform();
    const btMatrix3x3& basis = body.getBasis();
    const btVector3 v = m_body->getLinearVelocity();
    m_speedKmh = float(v.length()) * 3.6f;
    CastWheels(body);
    // A frozen car still casts its rays, so ground contacts and wheel heights stay current, but it
    // takes no input and applies no forces. A pending gear shift waits until it is released.
    if (m_frozen) {
        for (WheelData& w : m_wheels) {
            w.load = w.forwardSlip = w.sidewaysSlip = w.spinRate = 0;
        }
        return;
    }

    // Pedals. The customisation mode stands the car still with every brake on.
    const bool hold = m_customization;
    float drive = hold ? 0.0f : Clamp01(m_input.throttle);
    float brake = hold ? 1.0f : Clamp01(m_input.brake);
    m_handbrake = hold ? 1.0f : Clamp01(m_input.handbrake);
    // Takes the request and clears it, so one press shifts one time even if several steps pass
    // before the next input.
    const int shift = std::exchange(m_pendingShift, 0);
    if (!hold) SelectGearForPedals(drive, brake);
    // The kit's brake control stands for the player's foot on the brake: it wins over the throttle.
    if (m_heldBrake) {
        brake = 1;
        drive = 0;
    }
    if (m_fuelCut) drive = 0;
    // Pressing the pedal starts a stopped engine unless the fuel is cut. In reverse with automatic
    // gears that is the brake pedal, since the two are already swapped.
    if (!m_powertrain.Running() && !m_fuelCut && drive > 0.1f) m_powertrain.SetRunning(true);
    const bool reversing = m_powertrain.SelectedGear() < 0;
    const float topSpeed = reversing ? m_design.reverseTopSpeed : m_s.maximumSpeed;
    // With a top speed of 200, the throttle is full up to 199 km/h, half at 199.5 and zero from
    // 200 on.
    drive *= Clamp01((topSpeed - m_speedKmh) / kGovernorBand);

    // Steering, eased in and out, and counter-steered into a slide.
    const float steerTarget = hold ? 0.0f : std::clamp(m_input.steer, -1.0f, 1.0f);
    // Letting go or easing off uses the faster return rate; steering further out uses the slower
    // one.
    const float rate = (std::abs(steerTarget) < std::abs(m_steer) ? kSteerReturnRate : kSteerRate) * dt;
    m_steer += std::clamp(steerTarget - m_steer, -rate, rate);
    float angle = m_steer * MaxSteerAngle();
    if (m_s.counterSteering && m_speedKmh > 10) {
        const float vLong = float(v.dot(basis.getColumn(2)));
        const float vLat = float(v.dot(basis.getColumn(0)));
        // The angle between where the car points and where it goes, positive when sliding to the
        // right. Adding it to the steering turns the wheels into the slide: 10 degrees of drift
        // adds 6 at a behaviour factor of 1.
        const float drift = std::atan2(vLat, std::abs(vLong));
        angle += std::clamp(drift * kCounterSteer * m_shared.behaviour.counterSteer, -kMaxCounterSteer, kMaxCounterSteer);
    }
    angle = std::clamp(angle, -kMaxSteer, kMaxSteer);

    Powertrain::Step step;
    step.dt = dt;
    step.throttle = drive;
    // The value from the last step, since ApplyTyres works out the new one only after the torque
    // is known.
    step.wheelRpm = m_drivenWheelRpm;
    step.wheelsFree = m_drivenWheelsFree;
    step.nitrous = m_input.nitrous && !hold;
    step.automatic = m_shared.automaticGears;
    step.shift = shift;
    const float torque = m_powertrain.Advance(m_s, step);

    float frontShare = 0;
    switch (m_s.drivetrain) {
    case DrivetrainMode::Front: frontShare = 1; break;
    case DrivetrainMode::Rear: frontShare = 0; break;
    case DrivetrainMode::All: frontShare = 0.5f; break;
    case DrivetrainMode::Biased: frontShare = 0.3f; break;
    }
    // Every wheel but the two front ones shares the rear torque. Biased with 1000 Nm on six wheels
    // gives 150 to each front and 175 to each rear wheel, 1000 in all.
    const float rearWheels = float(m_wheels.size() - 2);
    for (WheelData& w : m_wheels) {
        w.steer = w.front ? angle : 0.0f;
        w.driveTorque = torque * (w.front ? frontShare * 0.5f : (1 - frontShare) / rearWheels);
        w.brakeTorque = m_s.maximumBrake * brake * (w.front ? 1.0f : kRearBrakeShare);
        w.handbrake = !w.front && m_handbrake > 0.5f;
    }

    ApplySuspension(dt, body);
    ApplyTyres(dt, body);
    ApplyAids(dt, body);
}

// Moves from the body's centre of mass back to the object's origin, then places each wheel object
// from its compression, steer, camber and spin.
void BulletVehicle::PostStep()
{
    GameObject* car = m_object.get();
    if (!car) return;
    const btTransform& body = m_body->getCenterOfMassTransform();
    const Quat rotation = FromBt(body.getRotation());
    car->SetPosition(FromBt(body.getOrigin()) - rotation * m_com);
    car->SetRotation(rotation);
    m_placed = true;
    // Read back from the object and not taken from the body, so rounding inside the object's
    // transform does not look like a move to FollowObjectMoves.
    m_placedPosition = car->Position();
    m_placedRotation = car->Rotation();
    if (auto* rb = car->GetComponent<Rigidbody>()) rb->velocity = FromBt(m_body->getLinearVelocity());
    for (WheelData& w : m_wheels) {
        GameObject* o = w.object.get();
        if (!o) continue;
        // Past full compression the difference is negative; the clamp stops the wheel at its
        // hardpoint so it does not rise into the body.
        const float extension = w.grounded ? std::clamp(w.travel - w.compression, 0.0f, w.travel) : w.travel;
        Vec3 local = w.hardpoint;
        local.x += w.left ? -w.offset : w.offset;
        local.y -= extension;
        // Applied from right to left: the wheel spins about its own axle, then leans by the
        // camber, then steers. Another order would make a cambered or steered wheel wobble as it
        // turns.
        const Quat turn = Quat::AngleAxis(w.steer * kDeg, Vec3::Up()) *
                          Quat::AngleAxis(w.left ? w.camber : -w.camber, Vec3::Forward()) *
                          Quat::AngleAxis(std::fmod(w.spin, 2 * kPi) * kDeg, Vec3::Right());
        o->SetPosition(car->TransformPoint(local));
        o->SetRotation(rotation * turn * w.baseRotation);
    }
}

// A negative amount repairs; the total stays between 0 and 1.
void BulletVehicle::AddDamage(float amount) { m_damage = std::clamp(m_damage + amount, 0.0f, 1.0f); }

// ---------------------------------------------------------------- state

bool BulletVehicle::GetGroundHit(Wheel wheel, WheelHit& hit) const
{
    const WheelData* w = Find(wheel);
    // On false the hit is left as the caller passed it in.
    if (!w || !w->grounded) return false;
    hit.point = FromBt(w->point);
    hit.normal = FromBt(w->normal);
    hit.force = w->load;
    hit.forwardSlip = w->forwardSlip;
    hit.sidewaysSlip = w->sidewaysSlip;
    hit.collider = EngineColliderOf(w->ground, w->groundPart);
    return true;
}

void BulletVehicle::SetDriverInput(const DriverInput& input)
{
    m_input = input;
    // Shifts are kept apart from the rest of the input, since a newer input may replace it before
    // the next step. With both set, down wins.
    if (input.gearUp) m_pendingShift = 1;
    if (input.gearDown) m_pendingShift = -1;
}

void BulletVehicle::SetFrozen(bool frozen)
{
    // Repeating the current state must not stop a moving car, because a real change clears both
    // velocities.
    if (frozen == m_frozen) return;
    m_frozen = frozen;
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    if (frozen) {
        // A frozen car is an immovable obstacle: no mass for the solver to push.
        m_body->setMassProps(0, btVector3(0, 0, 0));
        m_body->setCollisionFlags(m_body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        m_shape->calculateLocalInertia(m_design.mass, inertia);
        m_body->setMassProps(m_design.mass, inertia);
        m_body->setCollisionFlags(m_body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet stores gravity as a force scaled by the mass, so it is set again once the mass is
        // back.
        m_body->setGravity(m_shared.world->getGravity());
        m_body->activate(true);
    }
    // Later impulses use the world-space inertia, which has to be refreshed after either change of
    // mass.
    m_body->updateInertiaTensor();
}

// Places the car at rest with straight wheels and no ground contact until the next rays. PostStep
// at the end moves the object at once, so FollowObjectMoves finds no difference on the next step.
void BulletVehicle::Teleport(const Vec3& position, const Quat& rotation)
{
    m_body->setCenterOfMassTransform(btTransform(ToBt(rotation), ToBt(position + rotation * m_com)));
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    m_body->clearForces();
    m_speedKmh = 0;
    m_steer = 0;
    for (WheelData& w : m_wheels) {
        w.spinRate = 0;
        w.grounded = false;
    }
    m_shared.world->updateSingleAabb(m_body.get());
    PostStep();
}

void BulletVehicle::SetMaxEngineRpm(float rpm)
{
    m_s.maxEngineRpm = rpm;
    // The powertrain is fitted to these settings, so a changed limit takes effect there only after
    // a new fit.
    m_powertrain.Fit(m_design, m_s);
}

void BulletVehicle::SetMaximumSpeed(float kmh)
{
    m_s.maximumSpeed = kmh;
    m_powertrain.Fit(m_design, m_s);
}

void BulletVehicle::SetSteeringHelperStrength(float strength) { m_steeringHelperStrength = std::clamp(strength, 0.0f, 1.0f); }

bool BulletVehicle::ExhaustFlameShowing() const
{
    // The preview shows the flame even with the engine off or the exhaust flame setting disabled.
    if (m_previewFlame) return true;
    if (!m_s.exhaustFlame || !m_powertrain.Running()) return false;
    return m_powertrain.LimiterCut() || m_powertrain.NosActive() || m_powertrain.SinceLiftedHigh() < 0.3f;
}

void BulletVehicle::SetLowBeamHeadlights(bool on)
{
    // The state is stored even when the car has no such lights object.
    m_lowBeam = on;
    if (GameObject* car = m_object.get())
        if (GameObject* lights = car->FindDescendant(kHeadlightsObjectName)) lights->SetActive(on);
}

void BulletVehicle::SetDaytimeLights(bool on)
{
    m_daytimeLights = on;
    if (GameObject* car = m_object.get())
        if (GameObject* lights = car->FindDescendant(kDaylightsObjectName)) lights->SetActive(on);
}

float BulletVehicle::SuspensionDistance(Wheel wheel) const
{
    const WheelData* w = Find(wheel);
    return w ? w->travel : 0.0f;
}

void BulletVehicle::SetSuspensionDistance(Wheel wheel, float metres)
{
    // The next CastWheels uses the new travel for both the ray length and the compression.
    if (WheelData* w = Find(wheel)) w->travel = metres;
}

void BulletVehicle::SetAxleSuspensionDistance(Axle axle, float metres)
{
    ForAxle(axle, [metres](WheelData& w) { w.travel = metres; });
}

float BulletVehicle::Camber(Wheel wheel) const
{
    const WheelData* w = Find(wheel);
    return w ? w->camber : 0.0f;
}

void BulletVehicle::SetCamber(Axle axle, float degrees)
{
    ForAxle(axle, [degrees](WheelData& w) { w.camber = degrees; });
}

float BulletVehicle::Spring(Wheel wheel) const
{
    const WheelData* w = Find(wheel);
    return w ? w->spring : 0.0f;
}

void BulletVehicle::SetSpring(Axle axle, float force)
{
    // Force per metre of compression, applied to each wheel of the axle by itself and not shared
    // between them.
    ForAxle(axle, [force](WheelData& w) { w.spring = force; });
}

float BulletVehicle::Damper(Wheel wheel) const
{
    const WheelData* w = Find(wheel);
    return w ? w->damper : 0.0f;
}

void BulletVehicle::SetDamper(Axle axle, float force)
{
    ForAxle(axle, [force](WheelData& w) { w.damper = force; });
}

void BulletVehicle::SetSuspensionTarget(Axle axle, float position)
{
    // At 0 the spring pushes from the first touch; at 1 it pushes only past full travel, so higher
    // values let the car sit lower.
    m_target[axle == Axle::Front ? 0 : 1] = Clamp01(position);
}

float BulletVehicle::WheelOffset(Wheel wheel) const
{
    const WheelData* w = Find(wheel);
    return w ? w->offset : 0.0f;
}

void BulletVehicle::SetWheelOffset(Wheel wheel, float metres)
{
    if (WheelData* w = Find(wheel)) w->offset = metres;
}

} // namespace sg::bullet
