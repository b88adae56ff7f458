/*
 * Blinks a car's two headlights by writing their intensity each frame, working out the pattern
 * from the scene time instead of keeping a counter. Start finds the lamps from the root of the
 * car, Update blinks or fades them, and OnDisable gives them back to the normal headlights.
 */
#include "world/flasher.h"

#include <algorithm>
#include <cmath>

#include "garage/item_property.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/media.h"

namespace sg {

namespace {
Light* LightNamed(GameObject& root, std::string_view name)
{
    GameObject* o = root.FindDescendant(name);
    return o ? o->GetComponent<Light>() : nullptr;
}
} // namespace

void Flasher::Start()
{
    GameObject* car = &gameObject();
    while (car->Parent()) car = car->Parent();
    if (!LeftLight) LeftLight = LightNamed(*car, "HeadLight (L)");
    if (!RightLight) RightLight = LightNamed(*car, "HeadLight (R)");
    // The group is kept only if it bears the expected name, so Update never switches on some
    // unrelated parent.
    if (GameObject* group = LeftLight ? LeftLight->gameObject().Parent() : nullptr; group && group->name == kHeadlightsObjectName)
        m_lamps = group;
    if (auto* record = car->GetComponentInChildren<ItemProperty>(true)) record->Flasher = true;
}

void Flasher::SetSiren(int state) { sirenMode = state == 1 ? SirenMode::On : SirenMode::Off; }

void Flasher::Update()
{
    if (!LeftLight || !RightLight) return;
    if (sirenMode == SirenMode::On) {
        if (m_lamps && !m_lamps->ActiveSelf()) {
            m_lamps->SetActive(true);
            m_showedLamps = true;
        }
        const double t = Time().time;
        const long k = long(std::floor(t * kTicksPerSecond));
        const bool tick = k % 3 == 0;
        // Every third tick is dark for one lamp, the left in even seconds and the right in odd
        // ones. At t = 2.11, k is 42 and the left goes dark; at t = 3.01, k is 60 and the right
        // does.
        if (long(std::floor(t)) % 2 == 0 && tick) {
            LeftLight->intensity = 0;
        } else {
            LeftLight->intensity = 1;
            RightLight->intensity = tick ? 0.0f : 1.0f;
        }
        return;
    }
    // Clamped to 1 so that a long frame lands on zero instead of overshooting below it.
    const float f = std::clamp(Time().deltaTime * kFadeRate, 0.0f, 1.0f);
    LeftLight->intensity += (0 - LeftLight->intensity) * f;
    RightLight->intensity += (0 - RightLight->intensity) * f;
}

void Flasher::OnDisable()
{
    if (LeftLight) LeftLight->intensity = 1;
    if (RightLight) RightLight->intensity = 1;
    // Lamps that were already showing before the flashing are left as they are.
    if (!m_showedLamps || !m_lamps) return;
    m_showedLamps = false;
    GameObject* car = &gameObject();
    while (car->Parent()) car = car->Parent();
    VehicleKit* kit = Kits().vehicles;
    const VehicleController* vehicle = kit ? kit->VehicleOf(*car) : nullptr;
    m_lamps->SetActive(vehicle && vehicle->LowBeamHeadlights());
}

void Flasher::Describe(Describer& d)
{
    SG_FIELD(d, sirenMode);
    SG_FIELD(d, LeftLight);
    SG_FIELD(d, RightLight);
    SG_OP(d, SetSiren);
}

} // namespace sg
