/*
 * Switches between three camera objects by hiding them all and then showing one. The two orbit
 * cameras are aimed at the kit's player vehicle each time they are shown, so a change of car is
 * picked up on the next switch. `_isInterior` is the state that `Back` uses to choose between
 * them.
 */
#include "customise/camera_garage.h"

#include "customise/car_custom.h"
#include "platform/engine.h"
#include "platform/kits/orbit_rig.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {
namespace {

void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

OrbitRig* RigOf(GameObject* camera) { return camera ? camera->GetComponent<OrbitRig>() : nullptr; }

} // namespace

// Gives null when there is no vehicle kit or no player vehicle; callers must allow for that.
GameObject* CameraGarage::Car() const
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* vehicle = kit ? kit->PlayerVehicle() : nullptr;
    return vehicle ? vehicle->Object() : nullptr;
}

void CameraGarage::Start()
{
    KillAll();
    FixedCamera();
}

void CameraGarage::KillAll()
{
    Show(_freeLookCamera, false);
    Show(_freeLookInterior, false);
    Show(_cameraFixed, false);
}

void CameraGarage::FixedCamera()
{
    KillAll();
    Show(_cameraFixed, true);
    Interior(false);
}

void CameraGarage::FreeLookCamera()
{
    KillAll();
    Interior(false);
    Show(_freeLookCamera, true);
    if (OrbitRig* rig = RigOf(_freeLookCamera)) {
        GameObject* car = Car();
        // Compared before `SetFollow`, since afterwards the two would always match.
        const bool newTarget = rig->Follow() != car;
        rig->SetFollow(car);
        rig->SetLookAt(car);
        // A new car is met from where the view stands now, not swung to from the last one.
        if (newTarget) rig->Snap();
    }
}

void CameraGarage::InteriorCamera()
{
    KillAll();
    Show(_freeLookInterior, true);
    if (OrbitRig* rig = RigOf(_freeLookInterior)) {
        GameObject* car = Car();
        CarCustom* custom = car ? car->GetComponent<CarCustom>() : nullptr;
        // A car without a seat anchor is followed by its own object instead.
        GameObject* seat = custom && custom->SeatCameraPos ? custom->SeatCameraPos : car;
        rig->SetFollow(seat);
        rig->SetLookAt(nullptr);
        rig->Snap();
    }
}

void CameraGarage::AimInside(float degrees, float vertical)
{
    if (OrbitRig* rig = RigOf(_freeLookInterior)) {
        rig->SetHorizontalAxis(degrees);
        rig->SetVerticalAxis(vertical);
        rig->Snap();
    }
}

void CameraGarage::Interior()
{
    // `InteriorCamera` only moves the view, so the detailed interior has to be switched on
    // separately.
    Interior(true);
    InteriorCamera();
    _isInterior = true;
}

void CameraGarage::Interior(bool isOn)
{
    GameObject* car = Car();
    CarCustom* custom = car ? car->GetComponent<CarCustom>() : nullptr;
    if (!custom) return;
    if (isOn) custom->InteriorOn();
    else custom->InteriorOff();
}

void CameraGarage::Back()
{
    KillAll();
    if (_isInterior) InteriorCamera();
    else FreeLookCamera();
    // Comes last because `FreeLookCamera` turns the detailed interior off and `InteriorCamera`
    // leaves it as it is; this makes the car agree with the chosen view.
    Interior(_isInterior);
}

void CameraGarage::Describe(Describer& d)
{
    SG_FIELD(d, _freeLookCamera);
    SG_FIELD(d, _freeLookInterior);
    SG_FIELD(d, _cameraFixed);
    SG_FIELD(d, _isInterior);
    SG_OP(d, KillAll);
    SG_OP(d, FixedCamera);
    SG_OP(d, FreeLookCamera);
    SG_OP(d, InteriorCamera);
    // `Interior` is overloaded, so the cast picks the version without arguments.
    d.Op("Interior", this, static_cast<void (CameraGarage::*)()>(&CameraGarage::Interior));
    SG_OP(d, Back);
}

} // namespace sg
