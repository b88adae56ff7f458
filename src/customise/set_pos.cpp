/*
 * Moves the object found at Start as "Aviz_Part" to AvizPos, twice, after delays of 0.1 and 0.3.
 */
#include "customise/set_pos.h"

#include "platform/engine.h"

namespace sg {

void SetPos::Start()
{
    Aviz = Find("Aviz_Part");
    Invoke("Set", 0.1f);
    Invoke("Set", 0.3f);
}

void SetPos::Set()
{
    if (Aviz && AvizPos) Aviz->SetPosition(AvizPos->Position());
}

void SetPos::Describe(Describer& d)
{
    SG_FIELD(d, AvizPos);
    SG_OP(d, Set);
}

} // namespace sg
