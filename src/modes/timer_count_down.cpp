/*
 * Counts a time down by the frame time, writes it to a label on each Update and, once it is used
 * up, starts one delayed removal of its own object.
 */
#include "modes/timer_count_down.h"

#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace sg {

namespace {
constexpr float kRemoveDelay = 3;
}

std::string CountdownText(float seconds)
{
    const float t = std::fmax(seconds, 0.0f);
    const int minutes = static_cast<int>(std::floor(t / 60));
    const int rest = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    char buf[32];
    // Two digits are a minimum: 125.9 gives 02:05 and 6000 gives 100:00.
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, rest);
    return buf;
}

void TimerCountDown::Start()
{
    if (GameObject* o = FindWithTag("TimerTxt")) TxtDisplay = o->GetComponent<Label>();
}

void TimerCountDown::Update()
{
    if (timeValue > 0) {
        timeValue -= Time().deltaTime;
    } else if (!m_removing) {
        // Update keeps running during the wait, so this flag stops it from starting a second
        // removal.
        m_removing = true;
        // The component is a parameter, not a capture: captures would die with the temporary
        // lambda while the routine is still waiting.
        StartRoutine([](TimerCountDown& self) -> Routine {
            co_await WaitSeconds(kRemoveDelay);
            self.Destroy(&self.gameObject());
        }(*this));
    }
    if (TxtDisplay) TxtDisplay->SetText(CountdownText(timeValue));
}

void TimerCountDown::Describe(Describer& d)
{
    SG_FIELD(d, timeValue);
    SG_FIELD(d, TxtDisplay);
}

} // namespace sg
