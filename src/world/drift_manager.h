#pragma once
// The drift scorer, as far as the car's drift feed and DriftCollision need it: the feed writes
// the slide flag and the speed and starts and stops drifts; a wall hit clears the live score.
// STUB: the scoring itself (modes, counter, banking, payout, save routine, widgets) is still to
// come with the driving world's drift scoring; only what the feed touches lives here so far.

#include "platform/component.h"
#include "platform/routine.h"

namespace sg {

class DriftManager : public Component {
    SG_COMPONENT(DriftManager)
public:
    /// A drift is in progress: set by StartDrfit, cleared by the delayed stop.
    bool isDrifting = false;
    /// The vehicle is sliding this frame; written by the car's feed every frame.
    bool isDriftingTemp = false;
    /// Vehicle speed in km/h; written by the car's feed every frame.
    float speed = 0;
    /// Live score of the current drift.
    float driftScore = 0;
    /// Seconds the slide must stay below the threshold before the drift ends.
    float driftTime = 1;

    /// Cancels every pending delayed stop, then marks the drift as in progress.
    void StartDrfit();
    /// Schedules one delayed stop, `driftTime` seconds from now.
    void StopDrift();
    void Describe(Describer& d) override;

private:
    Routine DelayedStop();
};

} // namespace sg
