/*
 * Routes the player's car entering or leaving a trigger to one of three uses, chosen by flags: End
 * finishes the mission, Suspension opens the workshop's panel, and neither opens the mission
 * panel. End is tested first, so it wins if both are set.
 */
#include "modes/enter.h"

#include "customise/suspension_workshop.h"
#include "modes/levels.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace sg {

namespace {
constexpr float kShowDelay = 0.3f;
}

void ENTER::OnTriggerEnter(Collider& other)
{
    if (other.Tag() != "Player") return;
    if (End) {
        if (auto* levels = FindObjectOfType<Levels>()) levels->LvlEnd();
    } else if (Suspension) {
        // Stats are loaded before the panel appears, and the panel opens even when the scene has
        // no workshop.
        if (auto* workshop = FindObjectOfType<SuspensionWorkshop>()) workshop->LoadStats();
        if (Panel) Panel->SetActive(true);
    } else {
        if (Panel) Panel->SetActive(true);
        Invoke("ShowR", kShowDelay);
    }
}

void ENTER::OnTriggerExit(Collider& other)
{
    // A destination hidden by the mission's end reports the car leaving; the mission ended once.
    if (other.Tag() != "Player" || !gameObject().ActiveInHierarchy()) return;
    if (End) {
        if (auto* levels = FindObjectOfType<Levels>()) levels->LvlEnd();
    } else if (Panel) {
        Panel->SetActive(false);
    }
}

void ENTER::ShowR()
{
    if (auto* levels = FindObjectOfType<Levels>()) levels->ShowR();
}

void ENTER::Describe(Describer& d)
{
    SG_FIELD(d, Panel);
    SG_FIELD(d, End);
    SG_FIELD(d, Suspension);
    SG_OP(d, ShowR);
}

} // namespace sg
