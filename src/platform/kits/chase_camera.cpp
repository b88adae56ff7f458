/*
 * Places the camera each frame from the vehicle kit's player car and camera mode. The hood and
 * cockpit views are fixed to the car, while the third-person view eases towards a point behind it
 * and turns to look at it. The modes share two pieces of state: whether a third-person position
 * exists to ease from, and which near plane is fitted.
 */
#include "platform/kits/chase_camera.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/media.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/services.h"

namespace sg {

namespace {

// Where the first-person views sit in the car, car-local metres (the cockpit's when the car has
// no seat anchor).
constexpr Vec3 kHoodView{0, 1.25f, 0.6f};
constexpr Vec3 kCockpitView{-0.35f, 1.1f, -0.1f};
// The roof lining is a hand's width above the driver's eyes.
constexpr float kInsideNear = 0.05f;

} // namespace

Quat ChaseCamera::LookRotation(const Vec3& forward, const Vec3& up)
{
    Vec3 f = forward.Normalized();
    if (f.Length() == 0) return Quat::Identity();
    Vec3 r = up.Cross(f).Normalized();
    // Looking straight along `up` leaves the cross product empty, so the world's right stands in.
    if (r.Length() == 0) r = Vec3::Right();
    Vec3 u = f.Cross(r);
    // The rotation whose matrix has the columns r, u, f.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch divides by a component that is not near zero. Facing backwards the trace is -1,
    // and the u.y branch gives s = 4 and q = (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q;
}

void ChaseCamera::FitNearPlane(bool inside)
{
    if (m_inside == int(inside)) return;
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    // Saved only while the camera still has its own near plane; saving when already inside would
    // store kInsideNear and lose it.
    if (m_inside != 1) m_outsideNear = camera->nearClipPlane;
    camera->nearClipPlane = inside ? kInsideNear : m_outsideNear;
    m_inside = int(inside);
}

void ChaseCamera::LateUpdate()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* vehicle = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* car = vehicle ? vehicle->Object() : nullptr;
    if (!car) return;
    GameObject& self = gameObject();
    switch (kit->CameraMode()) {
    case ChaseCameraMode::Hood:
    case ChaseCameraMode::Cockpit:
        if (m_seatOf.get() != car) {
            // Looked up once per car: a frame's cost stays the same.
            m_seatOf = car;
            // A missing anchor is remembered as well, so the search is not repeated for this car.
            m_seat = car->FindChild(kSeatAnchor);
        }
        FitNearPlane(kit->CameraMode() == ChaseCameraMode::Cockpit);
        if (kit->CameraMode() == ChaseCameraMode::Cockpit && m_seat) self.SetPosition(m_seat->Position());
        else self.SetPosition(car->TransformPoint(kit->CameraMode() == ChaseCameraMode::Hood ? kHoodView : kCockpitView));
        self.SetRotation(car->Rotation());
        // Makes the third-person view start at its wanted place instead of gliding out of the car.
        m_placed = false;
        return;
    case ChaseCameraMode::ThirdPerson: FitNearPlane(false); break;
    }
    const Vec3 target = car->Position() + Vec3::Up() * lookHeight;
    Vec3 behind = car->Forward();
    // Only the heading counts, so pitch does not swing the camera; a car pointing straight up or
    // down falls back to the world's forward.
    behind.y = 0;
    behind = behind.Length() > 1e-3f ? behind.Normalized() : Vec3::Forward();
    const Vec3 wanted = target - behind * kit->CameraDistance() + Vec3::Up() * kit->CameraHeight();
    Vec3 position = wanted;
    if (m_placed) {
        // Keeps the easing independent of frame rate: at rate 8 and 1/60 s, k is about 0.125.
        float k = 1.0f - std::exp(-followRate * Time().deltaTime);
        position = self.Position() + (wanted - self.Position()) * k;
    }
    m_placed = true;
    self.SetPosition(position);
    self.SetRotation(LookRotation(target - position));
}

void ChaseCamera::Describe(Describer& d)
{
    SG_FIELD(d, followRate);
    SG_FIELD(d, lookHeight);
    // 0 behind the car, 1 on the hood, 2 in the cockpit.
    d.Computed("mode", [this]() -> FieldValue {
        const VehicleKit* kit = Kits().vehicles;
        return kit ? int(kit->CameraMode()) : 0;
    });
}

} // namespace sg
