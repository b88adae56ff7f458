#include "customise/move.h"

#include "customise/sticker.h"
#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/decal.h"
#include "platform/view.h"

namespace sg {

Quat Move::FacingInto(const Vec3& normal)
{
    const Vec3 into = -normal;
    // A sticker on a roof or a bonnet keeps the car's length as its up.
    const Vec3 up = std::abs(into.y) > 0.9f ? Vec3::Forward() : Vec3::Up();
    return ChaseCamera::LookRotation(into, up);
}

void Move::Start()
{
    _camera = MainCamera(GetEngine());
    if (GameObject* holder = FindWithTag("Sticker")) _sticker = holder->GetComponent<Sticker>();
    _decal = gameObject().GetComponentInChildren<Decal>(true);
    if (_decal) _decal->SetLayerMask(_mask);
}

void Move::Update()
{
    if (_decal) {
        _decal->SetEnabled(true);
        _decal->SetLayerMask(_mask);
    }
    const Pointer& p = GetInput().pointer;
    if (!p.held || p.overControl) return;
    if (_sticker) _sticker->SetLoaded();
    // The view may have changed since the sticker appeared.
    _camera = MainCamera(GetEngine());
    if (!_camera) return;
    Vec3 origin, direction;
    CanvasRay(*_camera, p.position, origin, direction);
    SurfaceHit hit;
    if (!RaycastSurfaces(GetEngine(), origin, direction, kReach, _mask, hit)) return;
    gameObject().SetPosition(hit.point);
    gameObject().SetRotation(FacingInto(hit.normal));
}

void Move::Rescale(float s)
{
    if (_decal) _decal->gameObject().localScale = {s, s, s};
    if (_sticker) _sticker->SetLoaded();
}

void Move::Rotate(float v)
{
    if (_decal) _decal->gameObject().localRotation = Quat::Euler(0, 0, v);
    // Kept with the sticker, as its size is: the player bought it turned as they see it.
    if (_sticker) _sticker->SetLoaded();
}

void Move::Describe(Describer& d)
{
    d.Computed("_mask", [this]() -> FieldValue { return int(_mask); });
    d.Computed("moving", [this]() -> FieldValue { return IsEnabled(); });
    SG_OP(d, Rescale);
    SG_OP(d, Rotate);
}

} // namespace sg
