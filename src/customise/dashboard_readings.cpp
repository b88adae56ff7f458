/*
 * Refreshes the clock text and the player's speed and gear on every update, reading them from the
 * device and vehicle kits. The update that finds the clock object writes no time yet; the next one
 * does. Without a player vehicle the readouts keep their last text.
 */
#include "customise/dashboard_readings.h"

#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/kits/device.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/widgets.h"

namespace sg {

std::string DashboardReadings::ClockText(const LocalTime& time)
{
    char text[8];
    // The remainders hold each number within -99..99, so even "-99:-99" with its terminator fits
    // the 8 bytes.
    std::snprintf(text, sizeof text, "%02d:%02d", time.Hour12() % 100, time.minute % 100);
    return text;
}

void DashboardReadings::OnClock()
{
    if (Clock) Clock->SetActive(true);
}

void DashboardReadings::OffClock()
{
    if (Clock) Clock->SetActive(false);
}

void DashboardReadings::Update()
{
    if (!Clock) {
        Clock = Find(kClockObjectName);
    } else if (Device* device = Kits().device) {
        Time = ClockText(device->LocalNow());
        if (auto* label = Clock->GetComponent<Label>()) label->SetText(Time);
    }

    VehicleKit* kit = Kits().vehicles;
    const VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (!car) return;
    // Rounds to the nearest whole number, so 79.6 shows as 80.
    if (speedText) speedText->SetText(std::to_string(int(std::lround(car->SpeedKmh()))));
    if (gearText) {
        int gear = car->Gear();
        gearText->SetText(gear < 0 ? "R" : gear == 0 ? "N" : std::to_string(gear));
    }
}

void DashboardReadings::Describe(Describer& d)
{
    SG_FIELD(d, Clock);
    SG_FIELD(d, Time);
    SG_FIELD(d, HitImg);
    SG_FIELD(d, speedText);
    SG_FIELD(d, gearText);
    SG_OP(d, OnClock);
    SG_OP(d, OffClock);
}

} // namespace sg
