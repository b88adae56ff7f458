#pragma once
// The boost and nitrous gauge needles of the car's dashboard: 30 psi of boost and a full nitrous
// bottle turn their needle 270 degrees.

#include "platform/component.h"

namespace sg {

class TurboNeddle : public Component {
    SG_COMPONENT(TurboNeddle)
public:
    static constexpr float kFullBoost = 30;
    static constexpr float kFullNos = 100;
    static constexpr float kSweep = 270;

    /// The needles; one that is not set is skipped.
    GameObject* BoostNeedle = nullptr;
    GameObject* NoSNeedle = nullptr;

    void Update() override;
    void Describe(Describer& d) override;

    /// The needle angle (degrees about its facing axis) for a reading of a gauge's full scale.
    static float Angle(float reading, float full) { return -(reading / full * kSweep); }
};

} // namespace sg
