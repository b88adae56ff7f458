#include "world/physics_update_rate.h"

#include "platform/engine.h"

namespace sg {

void PhysicsUpdateRate::Start()
{
    // A rate below 1 would stop physics altogether; it keeps the step it had.
    if (updatesPerSecond > 0) GetEngine().clock.fixedDeltaTime = 1.0f / float(updatesPerSecond);
}

void PhysicsUpdateRate::Describe(Describer& d) { SG_FIELD(d, updatesPerSecond); }

} // namespace sg
