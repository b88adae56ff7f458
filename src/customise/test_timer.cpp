/*
 * Counts down by frame time and, once below zero, has the workshop reload the stored settings and
 * removes its own object. TestDrive watches for that object to disappear and takes it as the end
 * of the drive.
 */
#include "customise/test_timer.h"

#include <cmath>
#include <cstdio>

#include "customise/suspension_workshop.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace sg {

std::string TestTimer::Display(float seconds)
{
    const float t = seconds < 0 ? 0.0f : seconds;
    const int minutes = int(std::floor(t / 60));
    const int secs = int(std::floor(std::fmod(t, 60.0f)));
    char text[16];
    // Both parts round down: 75.9 gives 01:15. The remainder by 100 keeps the minutes to two
    // digits, so 6000 seconds shows as 00:00.
    std::snprintf(text, sizeof text, "%02d:%02d", minutes % 100, secs);
    return text;
}

void TestTimer::Start()
{
    workshop = FindObjectOfType<SuspensionWorkshop>();
    if (GameObject* display = FindWithTag(kDisplayTag)) TxtDisplay = display->GetComponent<Label>();
}

void TestTimer::Update()
{
    if (timeValue >= 0) {
        // The frame that crosses zero only shows 00:00; the reload comes in the next Update. For
        // example, 0.01 left and a 0.02 frame gives -0.01, which then takes the other branch.
        timeValue -= Time().deltaTime;
    } else {
        // The test drive is over: the unsaved settings go.
        if (workshop) workshop->LoadStats();
        Component::Destroy(&gameObject());
    }
    if (TxtDisplay) TxtDisplay->SetText(Display(timeValue));
}

void TestTimer::Destroy() { Component::Destroy(&gameObject()); }

void TestTimer::Describe(Describer& d)
{
    SG_FIELD(d, timeValue);
    SG_FIELD(d, TxtDisplay);
    SG_FIELD(d, workshop);
    SG_OP(d, Destroy);
}

} // namespace sg
