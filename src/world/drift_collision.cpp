/*
 * A corner hit resets just the live score: the counter that becomes money and the totals already
 * banked stay as they were.
 */
#include "world/drift_collision.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "world/drift_manager.h"

namespace sg {

void DriftCollision::Start() { manager = FindObjectOfType<DriftManager>(); }

void DriftCollision::OnCollisionEnter(const Collision& collision)
{
    if (manager && collision.Tag() == cornerTag) manager->driftScore = 0;
}

void DriftCollision::Describe(Describer& d)
{
    SG_FIELD(d, manager);
    SG_FIELD(d, cornerTag);
}

} // namespace sg
