/*
 * Starts the camera on the first waypoint, then on each physics step moves it part of the way to
 * the chosen one. The turn towards the car comes after the move, so it uses the new position.
 */
#include "customise/camera_movment.h"

#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

void CameraMovment::Start()
{
    if (!CameraWaypoints.empty() && CameraWaypoints[0]) gameObject().SetPosition(CameraWaypoints[0]->Position());
}

void CameraMovment::FixedUpdate()
{
    GameObject& self = gameObject();
    if (CameraPositions >= 0 && CameraPositions < int(CameraWaypoints.size()) && CameraWaypoints[std::size_t(CameraPositions)]) {
        const Vec3 from = self.Position();
        const Vec3 to = CameraWaypoints[std::size_t(CameraPositions)]->Position();
        // Covers a share of the remaining distance: at speed 2 and a step of 0.02, 4% of it, so
        // 0.4 of 10 units. The clamp prevents overshooting.
        self.SetPosition(from + (to - from) * Clamp01(Time().deltaTime * float(LerpSpeed)));
    }
    VehicleKit* kit = Kits().vehicles;
    VehicleController* vehicle = kit ? kit->PlayerVehicle() : nullptr;
    if (GameObject* car = vehicle ? vehicle->Object() : nullptr)
        self.SetRotation(ChaseCamera::LookRotation(car->Position() - self.Position()));
}

void CameraMovment::Describe(Describer& d)
{
    SG_FIELD(d, CameraWaypoints);
    SG_FIELD(d, CameraPositions);
    SG_FIELD(d, LerpSpeed);
}

} // namespace sg
