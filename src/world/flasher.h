#pragma once
// The car's flashing headlights, a part the driving screen switches on and off (the component's
// enabled state): while on they blink in 50 ms ticks, left and right by turns; off, they fade out.

#include "platform/component.h"

namespace sg {

class Light;

class Flasher : public Component {
    SG_COMPONENT(Flasher)
public:
    enum class SirenMode { Off = 0, On = 1 };
    static constexpr float kTicksPerSecond = 20;
    static constexpr float kFadeRate = 50;

    SirenMode sirenMode = SirenMode::On;
    /// The objects named "HeadLight (L)" and "HeadLight (R)" of the car.
    Light* LeftLight = nullptr;
    Light* RightLight = nullptr;

    /// 0 off, 1 on.
    void SetSiren(int state);

    void Start() override;
    void Update() override;
    /// Switched off: the lamps are the headlights again, at full strength, and shown only if
    /// the headlights are on.
    void OnDisable() override;
    void Describe(Describer& d) override;

private:
    /// The lamps are the headlights' own: while flashing they show even with the headlights off.
    GameObject* m_lamps = nullptr;
    bool m_showedLamps = false;
};

} // namespace sg
