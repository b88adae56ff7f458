#include "customise/plak.h"

#include "customise/car_custom.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/view.h"
#include "platform/widgets.h"

#include <algorithm>

namespace sg {

void Plak::Start()
{
    Invoke("Find", 0.2f);
    Invoke("SetPos", 0.3f);
    Invoke("SetPos", 1.0f);
}

void Plak::Find()
{
    // The part sits under the car it belongs to, whose anchors come first: other cars of the
    // scene carry the same names.
    GameObject* root = gameObject().Root();
    const bool onCar = root && root->GetComponent<CarCustom>();
    Car = onCar ? root : FindWithTag("Car");
    Pos = Car ? Car->FindDescendant(PosName) : nullptr;
    PosB = Car ? Car->FindDescendant(PosNameB) : nullptr;
    if (!Pos) Pos = Component::Find(PosName);
    if (!PosB) PosB = Component::Find(PosNameB);
    if (CarCustom* car = Car ? Car->GetComponent<CarCustom>() : nullptr) car->Platepos = &gameObject();
    SetPos();
    Invoke("SetPos", 0.2f);
}

void Plak::SetPos()
{
    if (Plate && Pos) Plate->SetPosition(Pos->Position());
    if (PlateB && PosB) {
        PlateB->SetPosition(PosB->Position());
        PlateB->SetRotation(PosB->Rotation());
    }
    CarCustom* car = Car ? Car->GetComponent<CarCustom>() : nullptr;
    const std::string text = car ? car->CarPlate : std::string();
    if (PlateTxt) PlateTxt->SetText(text);
    if (PlateTxtB) PlateTxtB->SetText(text);
}

namespace {

/// A plate's text stands over the plate on screen, sized with the distance, and only while the
/// plate faces the camera and nothing solid stands between them (one ray, cast only for a plate
/// that faces the camera, so at most one a frame; the car's own body right at the plate is the
/// surface it is mounted on, not a cover).
void FollowPlate(const PhysicsWorld& physics, GameObject* plate, Label* text, const Camera* camera, float facing)
{
    if (!text) return;
    Vec2 p;
    GameObject* car = plate ? plate->Root() : nullptr;
    bool seen = plate && camera && car && WorldToCanvas(*camera, plate->Position(), p) &&
                car->Forward().Dot(camera->gameObject().Position() - plate->Position()) * facing > 0;
    const Vec3 eye = camera ? camera->gameObject().Position() : Vec3{};
    const Vec3 toPlate = seen ? plate->Position() - eye : Vec3{};
    const float distance = toPlate.Length();
    if (seen && distance > 0.2f) {
        RaycastHit hit;
        constexpr float kMountedOn = 0.4f;
        if (physics.Raycast(eye, toPlate, hit, distance - 0.05f) && hit.collider &&
            !(hit.collider->gameObject().Root() == car && distance - hit.distance < kMountedOn))
            seen = false;
    }
    if (!seen) {
        text->rect = {-1000, -1000, 0, 0};
        return;
    }
    const float scale = Clamp(6.0f / std::max(distance, 0.5f), 0.3f, 3.0f);
    text->fontSize = 14 * scale;
    text->rect = {0, 0, 90 * scale, 20 * scale};
    text->PlaceOnCanvas(p.x - 45 * scale, p.y - 10 * scale);
}

} // namespace

void Plak::LateUpdate()
{
    const Camera* camera = MainCamera(GetEngine());
    const PhysicsWorld& physics = GetEngine().physics;
    FollowPlate(physics, Plate, PlateTxt, camera, 1);
    FollowPlate(physics, PlateB, PlateTxtB, camera, -1);
}

void Plak::ChangePos() { Invoke("Find", 0.2f); }

void Plak::Describe(Describer& d)
{
    SG_FIELD(d, Plate);
    SG_FIELD(d, PosName);
    SG_FIELD(d, PlateB);
    SG_FIELD(d, PosNameB);
    SG_FIELD(d, PlateTxt);
    SG_FIELD(d, PlateTxtB);
    SG_OP(d, Find);
    SG_OP(d, SetPos);
    SG_OP(d, ChangePos);
}

} // namespace sg
