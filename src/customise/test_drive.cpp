/*
 * Carries the tuned car's state through two scene loads. Begin copies it from the player's vehicle
 * into a second component on a persistent object. That copy's Update then runs as a state machine,
 * ToCity, Driving, Back, moved on by the active scene index and by whether the countdown object
 * still exists. Arrive and Reopen are started by name through Invoke, so each runs a fixed delay
 * after its scene is first seen.
 */
#include "customise/test_drive.h"

#include <vector>

#include "core/described_call.h"
#include "core/load.h"
#include "customise/customize_panel.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_keys.h"
#include "platform/save_store.h"
#include "platform/log.h"
#include "platform/widgets.h"

namespace sg {
namespace {

VehicleController* PlayerVehicle(const Services& kits) { return kits.vehicles ? kits.vehicles->PlayerVehicle() : nullptr; }

} // namespace

void TestDrive::Begin()
{
    VehicleController* car = PlayerVehicle(Kits());
    if (!car || !Scenes().Has(kCityScene)) return;
    Engine& engine = GetEngine();
    // One drive at a time: a drive left over from a city visit cut short gives way to this one.
    std::vector<TestDrive*> earlier;
    // Only the persistent objects are searched, so the garage's own instance, which is running
    // this method, is not among those destroyed.
    engine.Persistent().FindObjectsOfType(earlier, true);
    for (TestDrive* other : earlier) engine.Destroy(&other->gameObject());

    GameObject* holder = gameObject().GetScene().CreateObject("TestDrive");
    engine.DontDestroyOnLoad(holder);
    auto* drive = holder->AddComponent<TestDrive>();
    drive->CarName = car->ObjectName();
    drive->Settings = car->CaptureSettings();
    drive->TravelFL = car->SuspensionDistance(Wheel::FrontLeft);
    drive->TravelFR = car->SuspensionDistance(Wheel::FrontRight);
    drive->TravelRL = car->SuspensionDistance(Wheel::RearLeft);
    drive->TravelRR = car->SuspensionDistance(Wheel::RearRight);
    drive->FrontOffset = car->WheelOffset(Wheel::FrontLeft);
    drive->RearOffset = car->WheelOffset(Wheel::RearLeft);
    drive->FuelAtStart = Store().GetFloat(vehicle_keys::Key(drive->CarName, vehicle_keys::kFuelTank), -1);
    drive->phase = Phase::ToCity;
    // The load routine runs on the drive, which outlives this scene.
    drive->StartRoutine(LoadWithProgress(Scenes(), kCityScene, Loading, LoadingBar), "LoadCity");
}

void TestDrive::Update()
{
    const int scene = Scenes().ActiveBuildIndex();
    switch (phase) {
    case Phase::ToCity:
        if (scene == kCityScene) {
            phase = Phase::Driving;
            Invoke("Arrive", kArriveDelay);
        }
        break;
    case Phase::Driving:
        // Before Arrive the timer is not there yet; after it, its end is the drive's end, and so
        // is leaving the city by any other way.
        if (scene == kCityScene && (IsInvoking("Arrive") || Timer)) break;
        // Leaving Driving before the load is asked for makes this block run once per drive, even
        // if the city stays active for more frames.
        phase = Phase::Back;
        // With 30 litres at the start and 22 stored now, 30 is written back; with 40 stored after
        // a purchase nothing is written. A missing key reads as FuelAtStart and so is left
        // missing.
        if (FuelAtStart >= 0) {
            const std::string key = vehicle_keys::Key(CarName, vehicle_keys::kFuelTank);
            if (Store().GetFloat(key, FuelAtStart) < FuelAtStart) Store().SetFloat(key, FuelAtStart);
        }
        // If the player already left the city another way, no load is started here and Back waits
        // until the garage becomes the active scene.
        if (scene == kCityScene) Scenes().LoadScene(kGarageScene);
        break;
    case Phase::Back:
        // Without the IsInvoking test, each frame spent in the garage before the delay runs out
        // would queue another Reopen.
        if (scene == kGarageScene && !IsInvoking("Reopen")) Invoke("Reopen", kReopenDelay);
        break;
    case Phase::Idle: break;
    }
}

void TestDrive::Arrive()
{
    VehicleController* car = PlayerVehicle(Kits());
    if (!car || car->ObjectName() != CarName) {
        // Another car in the city than the one tuned: it drives as stored, and the drive is over.
        LogWarning("test drive", "the city's car is not " + CarName);
        // Timer is still empty and Arrive is no longer pending, so the next Update in Driving ends
        // the drive.
        return;
    }
    car->ApplySettings(Settings);
    car->SetWheelTravel(Wheel::FrontLeft, TravelFL);
    car->SetWheelTravel(Wheel::FrontRight, TravelFR);
    car->SetWheelTravel(Wheel::RearLeft, TravelRL);
    car->SetWheelTravel(Wheel::RearRight, TravelRR);
    // Begin reads one offset per axle, from its left wheel, and both wheels of that axle get it;
    // the travels are carried for each wheel separately.
    car->SetWheelOffset(Wheel::FrontLeft, FrontOffset);
    car->SetWheelOffset(Wheel::FrontRight, FrontOffset);
    car->SetWheelOffset(Wheel::RearLeft, RearOffset);
    car->SetWheelOffset(Wheel::RearRight, RearOffset);
    Timer = Spawn(kTimerPrefab, Find(kTimerPlace));
    if (!Timer) LogWarning("test drive", "no countdown asset " + std::string(kTimerPrefab));
}

void TestDrive::Reopen()
{
    Engine& engine = GetEngine();
    CallDescribed(engine.FindComponentByTypeName("UiManager", true), "Btn_CarCustom");
    if (auto* panel = engine.FindObjectOfType<CustomizePanel>(true)) panel->OpenSuspensions();
    // Reopen is no longer pending once it runs, so staying in Back would let a further Update
    // schedule it again.
    phase = Phase::Idle;
    engine.Destroy(&gameObject());
}

void TestDrive::Describe(Describer& d)
{
    SG_FIELD(d, Loading);
    SG_FIELD(d, LoadingBar);
    SG_FIELD(d, CarName);
    SG_FIELD(d, TravelFL);
    SG_FIELD(d, TravelFR);
    SG_FIELD(d, TravelRL);
    SG_FIELD(d, TravelRR);
    SG_FIELD(d, FrontOffset);
    SG_FIELD(d, RearOffset);
    SG_FIELD(d, FuelAtStart);
    d.Computed("Timer", [this] { return FieldValue(Timer.get()); });
    d.Computed("phase", [this] { return FieldValue(int(phase)); });
    SG_OP(d, Begin);
    SG_OP(d, Arrive);
    SG_OP(d, Reopen);
}

} // namespace sg
