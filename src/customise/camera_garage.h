#pragma once
// The garage camera rig: a fixed showroom camera, an orbit camera round the car and an orbit
// camera inside it; one is shown at a time. The car's detailed interior is shown only while the
// camera is inside.

#include "platform/component.h"

namespace sg {

class CameraGarage : public Component {
    SG_COMPONENT(CameraGarage)
public:
    /// The orbit camera round the car, the one inside it, and the showroom camera.
    GameObject* _freeLookCamera = nullptr;
    GameObject* _freeLookInterior = nullptr;
    GameObject* _cameraFixed = nullptr;
    /// Set on the first entry to the interior view; stays set while the scene runs.
    bool _isInterior = false;

    void KillAll();
    void FixedCamera();
    /// The orbit camera round the kit's player vehicle.
    void FreeLookCamera();
    void InteriorCamera();
    /// Into the car: detailed interior on, interior camera, remembered.
    void Interior();
    /// The car shows its detailed interior, or the low-detail one.
    void Interior(bool isOn);
    /// Back to the interior camera once it was entered, else the orbit camera.
    void Back();
    /// Turns the interior camera at once to `degrees` right of straight ahead and `vertical` (0
    /// looks down most, 1 up most).
    void AimInside(float degrees, float vertical);

    void Start() override;
    void Describe(Describer& d) override;

private:
    GameObject* Car() const;
};

} // namespace sg
