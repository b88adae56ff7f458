#pragma once
// A test drive from the garage's wheels panel: the car's unsaved handling, ride heights and wheel
// spacers go with the player into the city for the tuning timer's 90 seconds (`TestTimer`), which
// then puts the stored settings back; the player comes back to the garage's wheels panel.
//
// The garage's instance only starts a drive (`Begin`); the drive itself is a second instance on an
// object that survives the scene loads and removes itself once the player is back. Nothing is
// stored on the way: a test drive can neither lose a bought setting nor keep one that was not
// bought, and a game closed in the middle of one leaves the stored car as it was.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/object_ref.h"

namespace sg {

class Slider;

class TestDrive : public Component {
    SG_COMPONENT(TestDrive)
public:
    static constexpr int kGarageScene = 1;
    static constexpr int kCityScene = 2;
    /// Seconds after the city starts: after its loader has restored the stored set (1 s), before
    /// the workshop remembers the ride heights its hops and brake squat return to (2 s).
    static constexpr float kArriveDelay = 1.5f;
    /// Seconds after the garage starts before its customise screen opens again: the hub's car and
    /// its stored set are back by then.
    static constexpr float kReopenDelay = 1.2f;
    /// The countdown asset and the city object it is shown under.
    static constexpr std::string_view kTimerPrefab = "TimerTest";
    static constexpr std::string_view kTimerPlace = "PanelM";

    enum class Phase { Idle, ToCity, Driving, Back };

    /// The hub's loading overlay and bar, shown while the city loads.
    Ref<GameObject> Loading;
    Ref<Slider> LoadingBar;

    // What the drive carries (filled by Begin).
    std::string CarName;
    VehicleSettings Settings;
    float TravelFL = 0, TravelFR = 0, TravelRL = 0, TravelRR = 0;
    float FrontOffset = 0, RearOffset = 0;
    /// Litres stored in the tank when the drive began (-1: none stored); the drive is free, so the
    /// stored tank never comes back lower (fuel bought on the way is kept).
    float FuelAtStart = -1;
    /// The countdown in the city; gone when the drive is over or the city was left.
    Ref<GameObject> Timer;
    Phase phase = Phase::Idle;

    /// Garage: takes the player's car as it is now into the city. Does nothing without a car.
    void Begin();
    /// City: puts the carried settings on the car and starts the countdown.
    void Arrive();
    /// Garage: the customise screen on its wheels panel, and the drive is over.
    void Reopen();

    void Update() override;
    void Describe(Describer& d) override;
};

} // namespace sg
