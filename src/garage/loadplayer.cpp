/*
 * Puts the chosen car into a driving scene and serves the on-screen controls that act on it.
 * Awake() reads the car index, Start() spawns the car and makes it the kit's player vehicle, and
 * timed calls then restore its settings and reveal its equipment buttons. Handling, fuel and
 * braking go through the kit's player vehicle, while trunk, smoke, flasher and plate controls work
 * on CarLoaded. LateUpdate() keeps the fuel bar and the brake hold current, and the fuel is stored
 * when the scene unloads or the game is paused.
 */
#include "garage/loadplayer.h"

#include <utility>

#include "core/described_call.h"
#include "core/keys.h"
#include "customise/test_drive.h"
#include "garage/item_property.h"
#include "garage/smoke_emitter.h"
#include "platform/engine.h"
#include "platform/kits/minimap.h"
#include "platform/kits/vehicle_settings.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/widgets.h"
#include "world/car_controller.h"

namespace sg {
namespace {

/// Names of the car model's smoke emitter object and of the components other parts of the game put
/// on a car: its appearance state (trunk), a plate-hider part and the flashing headlights.
constexpr std::string_view kSmokeObject = "Smoke";
constexpr std::string_view kCarCustom = "CarCustom";
constexpr std::string_view kPlakHider = "PlakHider";
constexpr std::string_view kFlasher = "Flasher";

void Show(GameObject* o)
{
    if (o) o->SetActive(true);
}

// Null without a kit or without a player vehicle. A non-null result therefore also proves that
// Kits().vehicles is set, which Loadin() and LateUpdate() rely on.
VehicleController* PlayerVehicle(const Services& services)
{
    return services.vehicles ? services.vehicles->PlayerVehicle() : nullptr;
}

} // namespace

void Loadplayer::Awake() { carsnumber = Store().GetInt(keys::CarN(Store())); }

void Loadplayer::Start()
{
    // With a roster of 30 names, indices 0 to 29 pass. Outside that range nothing is spawned, but
    // the timed calls below are still scheduled and check for a missing car themselves.
    if (carsnumber < 0 || carsnumber >= int(CarsName.size())) {
        LogError("loadplayer", "no car at roster index " + std::to_string(carsnumber) + " (the roster has " +
                                   std::to_string(CarsName.size()) + ")");
    } else if (GameObject* car = Spawn(CarsName[std::size_t(carsnumber)], SpawnPoint)) {
        // The player vehicle is registered now because Loadin() finds the car only through the
        // kit.
        if (VehicleKit* kit = Kits().vehicles) kit->SetPlayerVehicle(kit->VehicleOf(*car));
        if (auto* controller = car->GetComponent<CarController>()) controller->outOfFuelPanel = GasRunTime;
    }
    Invoke("Loadin", kLoadinDelay);
    // LoadCarStuff() runs twice, so it has to tolerate repetition: it only switches buttons on,
    // and it reaches the car through CarLoaded, not through the parent it has already left.
    Invoke("LoadCarStuff", kStuffFirst);
    Invoke("LoadCarStuff", kStuffSecond);
    // The car has to be picked up here, while it is still a child of SpawnPoint; LoadCarStuff()
    // detaches it later.
    CarLoaded = SpawnPoint && !SpawnPoint->Children().empty() ? SpawnPoint->Children().front() : nullptr;
}

ItemProperty* Loadplayer::Record() const { return CarLoaded ? CarLoaded->GetComponent<ItemProperty>() : nullptr; }

void Loadplayer::Loadin()
{
    VehicleController* vehicle = PlayerVehicle(Kits());
    if (!vehicle) return;
    SaveStore& store = Store();
    // The settings go in before the kit flags and the fuel, and the slider's range is taken from
    // the tank capacity after all three.
    LoadVehicleSettings(store, *vehicle, SettingsPart::Whole);
    LoadKitFlags(store, *vehicle);
    LoadFuel(store, *vehicle);
    if (FuelSlider) FuelSlider->maxValue = vehicle->FuelTankCapacity();
    Kits().vehicles->SetDashboardLights(false);
}

void Loadplayer::LoadCarStuff()
{
    if (Scenes().ActiveBuildIndex() == kFreeRoamScene) {
        if (Kits().minimap) Kits().minimap->SetTarget(CarLoaded.get());
        if (Kits().compass) Kits().compass->SetTarget(CarLoaded.get());
    }
    if (ItemProperty* record = Record()) {
        if (record->Smoke) Show(SmokeBtn);
        if (record->Penumatic) Show(PenumaticBtn);
        if (record->Siren) Show(SirenBtn);
        if (record->SirenRoof) Show(RoofSirenBtn);
        if (record->Flasher) Show(FlasherBtn);
        if (record->PlakHider) Show(PlakHiderBtn);
    }
    // Moved to the scene root once the controls are set. CarLoaded still refers to the car
    // afterwards, so Record() goes on working.
    if (CarLoaded) CarLoaded->SetParent(nullptr, true);
}

void Loadplayer::LateUpdate()
{
    VehicleController* vehicle = PlayerVehicle(Kits());
    if (!vehicle) return;
    if (FuelSlider) FuelSlider->SetValueWithoutNotify(vehicle->FuelTank());
    // In hold mode the brake is set anew on each call: pressed at 30 km/h, released at exactly 2
    // or below. With the mode off this line leaves the brake alone, which is why Stopcar() has to
    // release it.
    if (_gasOpen) Kits().vehicles->SetBrakeButtonHeld(vehicle->SpeedKmh() > kHoldReleaseKmh);
}

void Loadplayer::SaveGas()
{
    if (VehicleController* vehicle = PlayerVehicle(Kits())) SaveFuel(Store(), *vehicle);
}

void Loadplayer::OnSceneUnload()
{
    // While a test drive is present the tank is not written, so the stored fuel stays as that mode
    // leaves it.
    if (FindObjectOfType<TestDrive>()) return;
    SaveGas();
}

void Loadplayer::RestartPos()
{
    if (!CarLoaded) return;
    // A kit vehicle's body owns its placement, so the kit puts it upright where it stands.
    VehicleKit* kit = Kits().vehicles;
    if (VehicleController* vehicle = kit ? kit->VehicleOf(*CarLoaded) : nullptr)
        vehicle->Teleport(CarLoaded->Position(), Quat{});
    else
        CarLoaded->SetRotation(Quat{});
}

void Loadplayer::Stopcar(int hold)
{
    // The exchange stores the new mode and returns the old one, so the release below happens only
    // on the change from on to off. A second Stopcar(0) does not touch a brake that something else
    // has pressed.
    const bool wasHolding = std::exchange(_gasOpen, hold != 0);
    // The hold pressed the brake; switched off it must let go, or the car could never move again.
    // An empty tank's rule presses it again on its next step.
    if (wasHolding && !_gasOpen && Kits().vehicles) Kits().vehicles->SetBrakeButtonHeld(false);
}

void Loadplayer::OpenTrunk(bool open)
{
    // The trunk operation is called by name on whichever CarCustom the car has; a false result is
    // only logged, as cars may lack one.
    if (!CallDescribed(FindComponentNamed(CarLoaded, kCarCustom), open ? "OpenTrunk" : "CloseTrunk"))
        LogInfo("loadplayer", "this car has no trunk to open or close");
}

void Loadplayer::SmokeOn(int on)
{
    GameObject* smoke = CarLoaded ? CarLoaded->FindDescendant(kSmokeObject) : nullptr;
    if (!smoke) return;
    // Switching off never deactivates the object; it only sets the particle limit to 0, and
    // switching on again raises it to kSmokeParticles.
    if (on != 0) smoke->SetActive(true);
    if (auto* emitter = smoke->GetComponent<SmokeEmitter>()) emitter->maxParticles = on != 0 ? kSmokeParticles : 0;
}

void Loadplayer::Siren(bool on)
{
    if (Kits().vehicles) Kits().vehicles->SetSceneSirens(on);
}

void Loadplayer::RoofSiren(bool on)
{
    ItemProperty* record = Record();
    // Needs the kit, the car's record and its roof siren object; if one is missing the control
    // does nothing. Siren() instead addresses the whole scene and needs only the kit.
    if (Kits().vehicles && record && record->SirenRoofObj) Kits().vehicles->SetSiren(*record->SirenRoofObj, on);
}

void Loadplayer::Flasher(bool on)
{
    if (Component* flasher = FindComponentNamed(CarLoaded, kFlasher, true)) flasher->SetEnabled(on);
}

void Loadplayer::Plak(bool on)
{
    CallDescribed(FindComponentNamed(CarLoaded, kPlakHider, true), on ? "HidePlate" : "OpenPlate");
}

void Loadplayer::Describe(Describer& d)
{
    SG_FIELD(d, CarsName);
    SG_FIELD(d, carsnumber);
    SG_FIELD(d, SpawnPoint);
    // CarLoaded is a Ref, so it is described through a function that fetches the current pointer
    // whenever it is called.
    d.Computed("CarLoaded", [this] { return FieldValue(CarLoaded.get()); });
    SG_FIELD(d, FuelSlider);
    SG_FIELD(d, SmokeBtn);
    SG_FIELD(d, PenumaticBtn);
    SG_FIELD(d, SirenBtn);
    SG_FIELD(d, RoofSirenBtn);
    SG_FIELD(d, FlasherBtn);
    SG_FIELD(d, PlakHiderBtn);
    SG_FIELD(d, BodyClr);
    SG_FIELD(d, GasRunTime);
    SG_FIELD(d, _beake);
    SG_FIELD(d, _gasOpen);
    SG_OP(d, Loadin);
    SG_OP(d, LoadCarStuff);
    SG_OP(d, SaveGas);
    SG_OP(d, RestartPos);
    SG_OP(d, Stopcar);
    SG_OP(d, OpenTrunk);
    SG_OP(d, SmokeOn);
    SG_OP(d, Siren);
    SG_OP(d, RoofSiren);
    SG_OP(d, Flasher);
    SG_OP(d, Plak);
}

} // namespace sg
