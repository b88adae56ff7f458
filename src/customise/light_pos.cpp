/*
 * Looks a light up by name, under the part's own root before the whole scene, then moves it to the
 * part.
 */
#include "customise/light_pos.h"

#include "platform/engine.h"

namespace sg {

void LightPos::Start()
{
    Find();
    // Repeats the lookup before Set runs, replacing the first result.
    Invoke("Find", 0.6f);
    Invoke("Set", 1.0f);
}

void LightPos::Find()
{
    GameObject* root = gameObject().Root();
    Light = root ? root->FindDescendant(LightName) : nullptr;
    if (!Light) Light = Component::Find(LightName);
}

void LightPos::Set()
{
    if (Light) Light->SetPosition(gameObject().Position());
}

void LightPos::Describe(Describer& d)
{
    SG_FIELD(d, LightName);
    SG_OP(d, Find);
    SG_OP(d, Set);
}

} // namespace sg
