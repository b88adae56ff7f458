#include "world/drift_manager.h"

namespace sg {

namespace {
constexpr const char* kDelayedStop = "DelayedStop";
}

void DriftManager::StartDrfit()
{
    StopRoutine(kDelayedStop);
    isDrifting = true;
}

void DriftManager::StopDrift() { StartRoutine(DelayedStop(), kDelayedStop); }

Routine DriftManager::DelayedStop()
{
    co_await WaitSeconds(driftTime);
    // Sliding again when the time is up: a later stop decides.
    if (!isDriftingTemp) isDrifting = false;
}

void DriftManager::Describe(Describer& d)
{
    SG_FIELD(d, isDrifting);
    SG_FIELD(d, isDriftingTemp);
    SG_FIELD(d, speed);
    SG_FIELD(d, driftScore);
    SG_FIELD(d, driftTime);
    SG_OP(d, StartDrfit);
    SG_OP(d, StopDrift);
}

} // namespace sg
