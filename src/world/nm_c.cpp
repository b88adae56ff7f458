/*
 * Marks the linked near-miss zone as touched on any collision, which blocks its reward until
 * ResetZone runs.
 */
#include "world/nm_c.h"

#include "platform/physics.h"
#include "world/near_miss.h"

namespace sg {

void NmC::OnCollisionEnter(const Collision& /*collision*/)
{
    if (_nearMiss) _nearMiss->_isCollision = true;
}

void NmC::Describe(Describer& d) { SG_FIELD(d, _nearMiss); }

} // namespace sg
