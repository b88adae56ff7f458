/*
 * Counts the player's exits from a police car's zone and flashes the hit indicator for each. The
 * third exit calls Busted, which loses the level and starts the count again. SetF, run by a timer,
 * hides the indicator.
 */
#include "world/police_hit.h"

#include "modes/levels.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace sg {

namespace {
constexpr int kBustedAt = 3;
constexpr float kBustedHide = 0.3f;
constexpr float kContactHide = 0.6f;
} // namespace

// Goes through the scene's whole object list without checking activity, so a hidden indicator is
// found; the first match that is not destroyed wins.
GameObject* FindHitImg(const Component& from)
{
    const Scene* scene = from.GetEngine().ActiveScene();
    if (!scene) return nullptr;
    for (const auto& o : scene->Objects())
        if (o->name == PoliceHit::kHitImgName && !o->IsDestroyed()) return o.get();
    return nullptr;
}

void PoliceHit::Start() { HitImg = FindHitImg(*this); }

void PoliceHit::OnTriggerExit(Collider& other)
{
    if (other.Tag() != "Player") return;
    if (HitImg) HitImg->SetActive(true);
    ++Hit;
    // Two exits leave Hit at 2; the third makes it 3, and Busted sets it back to 0.
    if (Hit >= kBustedAt) Busted();
    Invoke("SetF", kContactHide);
}

void PoliceHit::Busted()
{
    if (auto* levels = FindObjectOfType<Levels>()) levels->LoseLevel();
    Hit = 0;
    Invoke("SetF", kBustedHide);
}

void PoliceHit::SetF()
{
    if (HitImg) HitImg->SetActive(false);
}

void PoliceHit::Describe(Describer& d)
{
    SG_FIELD(d, Hit);
    SG_FIELD(d, HitImg);
    SG_OP(d, Busted);
    SG_OP(d, SetF);
}

} // namespace sg
