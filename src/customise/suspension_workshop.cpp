/*
 * Applies the workshop controls to the player's vehicle and moves its suspension for hops and
 * braking. Setters fetch the vehicle through Player on each call and do nothing without one;
 * CheckUIs carries values the other way, from vehicle to controls. setS stores the four wheel
 * heights as rest heights, Hop, BrakeDown and Bar move wheels away from them, and HydroUp returns
 * to them, so setS has to run before these. Start schedules the first readings, and Update turns
 * the brake axis into single BrakeDown and BrakeUp calls.
 */
#include "customise/suspension_workshop.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "core/keys.h"
#include "platform/engine.h"
#include "platform/kits/color_picker.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/kits/vehicle_settings.h"
#include "platform/log.h"
#include "platform/widgets.h"

namespace sg {

// The one workshop that answers the brake axis: Awake claims it, and Update returns early in any
// other.
Ref<SuspensionWorkshop> SuspensionWorkshop::instance;

namespace {
/// The garage hub's build index, and the input axis of the brake pedal.
constexpr int kGarageScene = 1;
constexpr const char* kBrakeAxis = "brake";
} // namespace

namespace {

// Workshop limits of the spring, damper and gearbox controls.
constexpr float kMinSpring = 10000, kMaxSpring = 100000;
// The setters pull a value outside its range to the nearer end instead of refusing it: a damper of
// 500 becomes 1000, one of 20000 becomes 10000.
constexpr float kMinDamper = 1000, kMaxDamper = 10000;
constexpr float kMinGearShifting = 0.5f, kMaxGearShifting = 0.95f;
constexpr float kMinClutch = 0.1f, kMaxClutch = 0.9f;

// "GearType": 0 automatic gears, 2 keep the kit's setting, anything else manual.
constexpr int kGearTypeAutomatic = 0;
constexpr int kGearTypeKeep = 2;

// A number as a text input shows it: whole values without decimals, others in their shortest form.
std::string NumberText(float value)
{
    char buffer[32];
    // Without a format argument to_chars picks the shorter of plain and exponent notation: 250
    // gives "250", but 100000 gives "1e+05". ParseNumber accepts both, so a shown value can be
    // entered again.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A decimal number typed by the player (blanks around it allowed); nothing for anything else.
std::optional<float> ParseNumber(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars does not accept a leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Keeps out words such as "inf" and "nan", which from_chars would read as numbers.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12-3" stops after 12 and is refused. A number too large
    // for a float, such as 1e99, reports an error and is refused too.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Sets the control without notifying its listeners, so showing a value does not call the setter
// and write it back to the vehicle. A control that is not assigned is skipped; the overloads below
// work alike.
void Show(Slider* s, float value)
{
    if (s) s->SetValueWithoutNotify(value);
}

void Show(Toggle* t, bool on)
{
    if (t) t->SetIsOnWithoutNotify(on);
}

void Show(InputField* f, float value)
{
    if (f) f->SetTextWithoutNotify(NumberText(value));
}

// Gives the dropdown entry for a mode; SetDriveTrainModeByDropdown maps entries 0 to 2 back, so
// both must keep the same order.
int DrivetrainEntry(DrivetrainMode mode)
{
    switch (mode) {
    case DrivetrainMode::Front: return 0;
    case DrivetrainMode::Rear: return 1;
    case DrivetrainMode::All: return 2;
    case DrivetrainMode::Biased: return 3;
    }
    // Reached only by a value outside the named modes, which is shown as rear drive.
    return 1;
}

} // namespace

// Asked for on each call and not kept, so the controls act on whichever vehicle the kit names at
// that moment. A result other than null also means that the kit exists, which ResetStats and
// ChangeWheelsBySlider rely on.
VehicleController* SuspensionWorkshop::Player() const
{
    VehicleKit* kit = Kits().vehicles;
    return kit ? kit->PlayerVehicle() : nullptr;
}

// Gives 0 when there is no player vehicle, so callers that must tell this from a real height check
// Player first.
float SuspensionWorkshop::Travel(Wheel wheel) const
{
    VehicleController* v = Player();
    return v ? v->SuspensionDistance(wheel) : 0.0f;
}

void SuspensionWorkshop::SetTravel(Wheel wheel, float metres)
{
    if (VehicleController* v = Player()) v->SetSuspensionDistance(wheel, metres);
}

void SuspensionWorkshop::Awake()
{
    // The first workshop to wake keeps the place; a later one does not take it over while the
    // reference holds.
    if (!instance) instance = this;
}

// The gear setting is applied at once, while the controls are filled after a delay of 1 and the
// rest heights are read after 2. Invoke takes method names as text, so renaming CheckUIs or setS
// means changing the strings too.
void SuspensionWorkshop::Start()
{
    CheckGear();
    Invoke("CheckUIs", 1);
    Invoke("setS", 2);
}

void SuspensionWorkshop::Update()
{
    // Brake changes in the garage scene are not looked at, and m_braking keeps its last value
    // there.
    if (instance.get() != this || Scenes().ActiveBuildIndex() == kGarageScene) return;
    const bool braking = GetInput().GetAxis(kBrakeAxis) > 0.5f;
    // Only a change goes further, so holding the pedal lowers the rear once and not on every
    // frame.
    if (braking == m_braking) return;
    m_braking = braking;
    if (braking) BrakeDown();
    else BrakeUp();
}

// Brings the stored gear choice to both the toggle and the kit. The setting belongs to the kit,
// not to one vehicle, so it is applied even before there is a player vehicle.
void SuspensionWorkshop::CheckGear()
{
    VehicleKit* kit = Kits().vehicles;
    const int gearType = Store().GetInt(keys::kGearType);
    if (gearType == kGearTypeAutomatic) {
        Show(transmission, true);
        if (kit) kit->SetAutomaticGears(true);
    } else if (gearType == kGearTypeKeep) {
        Show(transmission, true);
        // Replaces the tick set just above with the kit's real state; without a kit the toggle
        // stays on.
        if (kit) Show(transmission, kit->AutomaticGears());
    } else {
        Show(transmission, false);
        if (kit) kit->SetAutomaticGears(false);
    }
}

// Takes the present heights as the rest heights that HydroUp returns to. The two fields without an
// F are the rear wheels, the two with it the front ones.
void SuspensionWorkshop::setS()
{
    LeftSuspension = Travel(Wheel::RearLeft);
    RightSuspension = Travel(Wheel::RearRight);
    LeftSuspensionF = Travel(Wheel::FrontLeft);
    RightSuspensionF = Travel(Wheel::FrontRight);
}

// Fills the controls from the vehicle. Where an axle has one control for two wheels the left wheel
// is read, so after a step on a single right wheel the slider still shows the left one's height.
void SuspensionWorkshop::CheckUIs()
{
    VehicleController* v = Player();
    if (!v) return;
    Show(frontCamber, v->Camber(Wheel::FrontLeft));
    Show(rearCamber, v->Camber(Wheel::RearLeft));
    Show(frontSuspensionDistances, v->SuspensionDistance(Wheel::FrontLeft));
    Show(rearSuspensionDistances, v->SuspensionDistance(Wheel::RearLeft));
    Show(frontSuspensionDampers, v->Damper(Wheel::FrontLeft));
    Show(rearSuspensionDampers, v->Damper(Wheel::RearLeft));
    Show(frontSuspensionSprings, v->Spring(Wheel::FrontLeft));
    Show(rearSuspensionSprings, v->Spring(Wheel::RearLeft));
    Show(gearShiftingThreshold, v->GearShiftingThreshold());
    Show(clutchThreshold, v->ClutchThreshold());
    Show(TCS, v->Tcs());
    Show(ABS, v->Abs());
    Show(ESP, v->Esp());
    Show(SH, v->SteeringHelper());
    Show(counterSteering, v->CounterSteering());
    Show(NOS, v->Nos());
    Show(turbo, v->Turbo());
    Show(exhaustFlame, v->ExhaustFlame());
    Show(revLimiter, v->RevLimiter());
    // Read from the kit, because automatic gears are not a property of the vehicle.
    if (VehicleKit* kit = Kits().vehicles) Show(transmission, kit->AutomaticGears());
    Show(maxSpeed, v->MaximumSpeed());
    Show(maxBrake, v->BrakeTorque());
    Show(maxTorque, v->MaxEngineTorque());
    if (drivetrainMode) drivetrainMode->SetValueWithoutNotify(DrivetrainEntry(v->Drivetrain()));
}

void SuspensionWorkshop::SaveStats()
{
    if (VehicleController* v = Player()) SaveVehicleSettings(Store(), *v);
}

void SuspensionWorkshop::LoadStats()
{
    if (VehicleController* v = Player()) LoadVehicleSettings(Store(), *v, SettingsPart::Whole);
    // The vehicle's values have just changed, so the controls are read again to match them.
    CheckUIs();
}

void SuspensionWorkshop::ResetStats()
{
    VehicleKit* kit = Kits().vehicles;
    // The kit needs no check of its own: Player gives a vehicle only when there is a kit.
    if (VehicleController* v = Player()) kit->ResetToReference(*v);
    CheckUIs();
}

// ---------------------------------------------------------------- per-wheel heights

void SuspensionWorkshop::StepHeight(Wheel wheel, float step)
{
    VehicleController* v = Player();
    if (!v) return;
    v->SetWheelTravel(wheel, v->SuspensionDistance(wheel) + step);
    // Makes the new height the rest height. Without this the next HydroUp, after a hop or a
    // released brake, would undo the step.
    setS();
}

// The eight buttons differ only in the wheel and in the sign of kHeightStep.
void SuspensionWorkshop::SetFrontRIGHTSuspensionDistancesHigh() { StepHeight(Wheel::FrontRight, kHeightStep); }
void SuspensionWorkshop::SetFrontRIGHTSuspensionDistancesDown() { StepHeight(Wheel::FrontRight, -kHeightStep); }
void SuspensionWorkshop::SetFrontLEFTSuspensionDistancesHigh() { StepHeight(Wheel::FrontLeft, kHeightStep); }
void SuspensionWorkshop::SetFrontLeftSuspensionDistancesDown() { StepHeight(Wheel::FrontLeft, -kHeightStep); }
void SuspensionWorkshop::SetREARLEFTSuspensionDistancesHigh() { StepHeight(Wheel::RearLeft, kHeightStep); }
void SuspensionWorkshop::SetREARLEFTSuspensionDistancesDown() { StepHeight(Wheel::RearLeft, -kHeightStep); }
void SuspensionWorkshop::SetREARRIGHTSuspensionDistancesHigh() { StepHeight(Wheel::RearRight, kHeightStep); }
void SuspensionWorkshop::SetREARRIGHTSuspensionDistancesDown() { StepHeight(Wheel::RearRight, -kHeightStep); }

// ---------------------------------------------------------------- hops and stance

void SuspensionWorkshop::Hop(Wheel a, Wheel b)
{
    if (!Player()) return;
    // Presses within the hop add up; each schedules its own return.
    SetTravel(a, Travel(a) + kHopLift);
    SetTravel(b, Travel(b) + kHopLift);
    // HydroUp sets stored heights and does not subtract the lift. Two quick presses raise the
    // wheels by twice kHopLift, and the first return to fire brings them all the way down.
    Invoke("HydroUp", kHopTime);
}

// Each hop names the two wheels of one side of the car, an axle for front and rear or a front and
// rear pair for left and right.
void SuspensionWorkshop::FrontHidro() { Hop(Wheel::FrontLeft, Wheel::FrontRight); }
void SuspensionWorkshop::RearHidro() { Hop(Wheel::RearLeft, Wheel::RearRight); }
void SuspensionWorkshop::LeftHidro() { Hop(Wheel::RearLeft, Wheel::FrontLeft); }
void SuspensionWorkshop::RighttHidro() { Hop(Wheel::FrontRight, Wheel::RearRight); }

// Puts all four wheels at their rest heights, whatever moved them. As it writes absolute values,
// calling it twice does no more than calling it once.
void SuspensionWorkshop::HydroUp()
{
    SetTravel(Wheel::FrontLeft, LeftSuspensionF);
    SetTravel(Wheel::FrontRight, RightSuspensionF);
    SetTravel(Wheel::RearLeft, LeftSuspension);
    SetTravel(Wheel::RearRight, RightSuspension);
}

void SuspensionWorkshop::BrakeDown()
{
    VehicleController* v = Player();
    if (!v) return;
    // The rear squats only above kSquatSpeed, and only if it is not already lower than
    // kSquatMinTravel.
    if (v->SpeedKmh() > kSquatSpeed && Travel(Wheel::RearLeft) >= kSquatMinTravel) {
        // Counted from the rest height and not the present one, so repeated braking does not sink
        // the car further each time.
        SetTravel(Wheel::RearLeft, LeftSuspension - kSquat);
        SetTravel(Wheel::RearRight, RightSuspension - kSquat);
    }
    if (v->Direction() == -1) {
        // Added to the present height, so when the squat above has also run, the rear ends at rest
        // - kSquat + kReverseHopLift.
        SetTravel(Wheel::RearLeft, Travel(Wheel::RearLeft) + kReverseHopLift);
        SetTravel(Wheel::RearRight, Travel(Wheel::RearRight) + kReverseHopLift);
        // The lift ends by itself after kReverseHopTime, even while the pedal is still held.
        Invoke("HydroUp", kReverseHopTime);
    }
}

// Restores the front wheels too, so letting go of the brake also ends a hop that is still up.
void SuspensionWorkshop::BrakeUp() { HydroUp(); }

// Lowers the rear by kLoadedSquat from its rest height, under the same minimum travel as braking.
// It schedules no return: the rear stays down until HydroUp or another height change.
void SuspensionWorkshop::Bar()
{
    if (!Player() || Travel(Wheel::RearLeft) < kSquatMinTravel) return;
    SetTravel(Wheel::RearLeft, LeftSuspension - kLoadedSquat);
    SetTravel(Wheel::RearRight, RightSuspension - kLoadedSquat);
}

// ---------------------------------------------------------------- menus and mode

void SuspensionWorkshop::OpenMenu(GameObject* menu)
{
    if (!menu) return;
    // The same button opens and closes: a menu that is already open is only shut.
    if (menu->ActiveSelf()) {
        menu->SetActive(false);
        return;
    }
    // Closing the others first leaves at most one of the four workshop menus open.
    CloseAllMenus();
    menu->SetActive(true);
}

void SuspensionWorkshop::OpenMenu(std::string menuName)
{
    // The workshop's own menus are matched first; a search by name follows only when none of them
    // fits.
    for (GameObject* menu : {wheelsMenu, configurationMenu, steeringAssistancesMenu, colorsMenu})
        if (menu && menu->name == menuName) return OpenMenu(menu);
    GameObject* menu = Find(menuName);
    if (!menu) LogWarning("workshop", "no menu named " + menuName);
    // A null menu is ignored by the other overload, so an unknown name ends in the warning and
    // leaves open menus alone.
    OpenMenu(menu);
}

void SuspensionWorkshop::CloseAllMenus()
{
    for (GameObject* menu : {wheelsMenu, configurationMenu, steeringAssistancesMenu, colorsMenu})
        if (menu) menu->SetActive(false);
}

void SuspensionWorkshop::SetCustomizationMode(bool state)
{
    VehicleController* v = Player();
    if (!v) return;
    v->SetCustomizationMode(state);
    // On entering the mode the controls are refreshed, as the vehicle may have changed since they
    // were last filled; leaving it needs no refresh.
    if (state) CheckUIs();
}

// ---------------------------------------------------------------- the control family

void SuspensionWorkshop::SetFrontCambersBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetCamber(Axle::Front, value);
}

void SuspensionWorkshop::SetRearCambersBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetCamber(Axle::Rear, value);
}

void SuspensionWorkshop::SetFrontSuspensionDistancesBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetAxleSuspensionDistance(Axle::Front, value);
}

void SuspensionWorkshop::SetRearSuspensionDistancesBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetAxleSuspensionDistance(Axle::Rear, value);
}

void SuspensionWorkshop::SetFrontSuspensionTargetsBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetSuspensionTarget(Axle::Front, value);
}

void SuspensionWorkshop::SetRearSuspensionTargetsBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetSuspensionTarget(Axle::Rear, value);
}

void SuspensionWorkshop::SetAllSuspensionTargetsByButton(float strength)
{
    if (VehicleController* v = Player()) v->SetAllSuspensionTargets(strength);
}

void SuspensionWorkshop::SetFrontSuspensionsSpringForceBySlider(float value)
{
    // A slider value of 5000 reaches the vehicle as 10000, and 150000 as 100000.
    if (VehicleController* v = Player()) v->SetSpring(Axle::Front, Clamp(value, kMinSpring, kMaxSpring));
}

void SuspensionWorkshop::SetRearSuspensionsSpringForceBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetSpring(Axle::Rear, Clamp(value, kMinSpring, kMaxSpring));
}

void SuspensionWorkshop::SetFrontSuspensionsSpringDamperBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetDamper(Axle::Front, Clamp(value, kMinDamper, kMaxDamper));
}

void SuspensionWorkshop::SetRearSuspensionsSpringDamperBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetDamper(Axle::Rear, Clamp(value, kMinDamper, kMaxDamper));
}

void SuspensionWorkshop::SetGearShiftingThresholdBySlider(float value)
{
    // Held within 0.5 to 0.95, so a slider at 0.2 gives 0.5 and one at 1 gives 0.95.
    if (VehicleController* v = Player()) v->SetGearShiftingThreshold(Clamp(value, kMinGearShifting, kMaxGearShifting));
}

void SuspensionWorkshop::SetClutchThresholdBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetClutchThreshold(Clamp(value, kMinClutch, kMaxClutch));
}

// These two come from sliders whose own range already bounds the value.
void SuspensionWorkshop::SetEngineIneritaBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetEngineInertia(value);
}

void SuspensionWorkshop::SetEngineCutOffBySlider(float value)
{
    if (VehicleController* v = Player()) v->SetMaxEngineRpm(value);
}

void SuspensionWorkshop::SetDriveTrainModeByDropdown(int index)
{
    VehicleController* v = Player();
    if (!v) return;
    switch (index) {
    case 0: v->SetDrivetrain(DrivetrainMode::Front); break;
    case 1: v->SetDrivetrain(DrivetrainMode::Rear); break;
    case 2: v->SetDrivetrain(DrivetrainMode::All); break;
    // Entry 3, which DrivetrainEntry uses to show Biased, lands here like any unknown index and
    // leaves the drivetrain unchanged.
    default: break;
    }
}

void SuspensionWorkshop::SetCounterSteeringByToggle(bool on)
{
    if (VehicleController* v = Player()) v->SetCounterSteering(on);
}

void SuspensionWorkshop::SetNOSByToggle(bool on)
{
    if (VehicleController* v = Player()) v->SetNos(on);
}

void SuspensionWorkshop::SetTurboByToggle(bool on)
{
    if (VehicleController* v = Player()) v->SetTurbo(on);
}

void SuspensionWorkshop::SetExhaustFlameByToggle(bool on)
{
    if (VehicleController* v = Player()) v->SetExhaustFlame(on);
}

void SuspensionWorkshop::SetRevLimiterByToggle(bool on)
{
    if (VehicleController* v = Player()) v->SetRevLimiter(on);
}

void SuspensionWorkshop::SetESP(bool on)
{
    if (VehicleController* v = Player()) v->SetEsp(on);
}

void SuspensionWorkshop::SetABS(bool on)
{
    if (VehicleController* v = Player()) v->SetAbs(on);
}

void SuspensionWorkshop::SetTCS(bool on)
{
    if (VehicleController* v = Player()) v->SetTcs(on);
}

void SuspensionWorkshop::SetSH(bool on)
{
    if (VehicleController* v = Player()) v->SetSteeringHelper(on);
}

void SuspensionWorkshop::SetSHStrength(float value)
{
    if (VehicleController* v = Player()) v->SetSteeringHelperStrength(value);
}

void SuspensionWorkshop::SetTransmission(bool on)
{
    // Goes to the kit, as in CheckGear, and so works without a player vehicle.
    if (VehicleKit* kit = Kits().vehicles) kit->SetAutomaticGears(on);
}

void SuspensionWorkshop::TogglePreviewSmokeByToggle(bool on)
{
    if (VehicleController* v = Player()) v->SetPreviewSmoke(on);
}

void SuspensionWorkshop::TogglePreviewExhaustFlameByToggle(bool on)
{
    if (VehicleController* v = Player()) v->SetPreviewExhaustFlame(on);
}

void SuspensionWorkshop::SetSmokeColorByColorPicker()
{
    ColorPicker* picker = Kits().colorPicker;
    // The picker's colour is read at the moment of the call; later changes in the picker need
    // another call. Both the vehicle and the picker have to exist, here and in the two methods
    // below.
    if (VehicleController* v = Player(); v && picker) v->SetWheelsSmokeColor(picker->CurrentColor());
}

void SuspensionWorkshop::SetHeadlightColorByColorPicker()
{
    ColorPicker* picker = Kits().colorPicker;
    if (VehicleController* v = Player(); v && picker) v->SetHeadlightsColor(picker->CurrentColor());
}

void SuspensionWorkshop::SetDaylightColorByColorPicker()
{
    ColorPicker* picker = Kits().colorPicker;
    if (VehicleController* v = Player(); v && picker) v->SetDaylightsColor(picker->CurrentColor());
}

void SuspensionWorkshop::ChangeWheelsBySlider(float value)
{
    VehicleKit* kit = Kits().vehicles;
    // The cast drops the fraction, so a slider at 2.9 selects wheel 2.
    if (VehicleController* v = Player()) kit->ChangeWheels(*v, int(value));
}

void SuspensionWorkshop::SetMaximumSpeedByInputField(std::string text)
{
    VehicleController* v = Player();
    if (!v) return;
    // Text that is not a number, including an empty field, sets the default and does not keep the
    // former speed.
    v->SetMaximumSpeed(ParseNumber(text).value_or(kDefaultMaximumSpeed));
    // Shows what the vehicle now reports, so the field replaces unreadable text with the value in
    // force. Torque and brake below follow the same steps with their own defaults.
    Show(maxSpeed, v->MaximumSpeed());
}

void SuspensionWorkshop::SetMaximumTorqueByInputField(std::string text)
{
    VehicleController* v = Player();
    if (!v) return;
    v->SetMaxEngineTorque(ParseNumber(text).value_or(kDefaultMaximumTorque));
    Show(maxTorque, v->MaxEngineTorque());
}

void SuspensionWorkshop::SetMaximumBrakeByInputField(std::string text)
{
    VehicleController* v = Player();
    if (!v) return;
    v->SetBrakeTorque(ParseNumber(text).value_or(kDefaultMaximumBrake));
    Show(maxBrake, v->BrakeTorque());
}

void SuspensionWorkshop::RepairCar()
{
    if (VehicleController* v = Player()) v->Repair();
}

// ---------------------------------------------------------------- description

void SuspensionWorkshop::Describe(Describer& d)
{
    SG_FIELD(d, wheelsMenu);
    SG_FIELD(d, configurationMenu);
    SG_FIELD(d, steeringAssistancesMenu);
    SG_FIELD(d, colorsMenu);
    SG_FIELD(d, LeftSuspension);
    SG_FIELD(d, RightSuspension);
    SG_FIELD(d, LeftSuspensionF);
    SG_FIELD(d, RightSuspensionF);
    SG_FIELD(d, frontCamber);
    SG_FIELD(d, rearCamber);
    SG_FIELD(d, frontSuspensionDistances);
    SG_FIELD(d, rearSuspensionDistances);
    SG_FIELD(d, frontSuspensionDampers);
    SG_FIELD(d, rearSuspensionDampers);
    SG_FIELD(d, frontSuspensionSprings);
    SG_FIELD(d, rearSuspensionSprings);
    SG_FIELD(d, gearShiftingThreshold);
    SG_FIELD(d, clutchThreshold);
    SG_FIELD(d, TCS);
    SG_FIELD(d, ABS);
    SG_FIELD(d, ESP);
    SG_FIELD(d, SH);
    SG_FIELD(d, counterSteering);
    SG_FIELD(d, NOS);
    SG_FIELD(d, turbo);
    SG_FIELD(d, exhaustFlame);
    SG_FIELD(d, revLimiter);
    SG_FIELD(d, transmission);
    SG_FIELD(d, maxSpeed);
    SG_FIELD(d, maxBrake);
    SG_FIELD(d, maxTorque);
    SG_FIELD(d, drivetrainMode);

    // From here on methods are registered under their own names. CheckUIs, setS and HydroUp are
    // also the names that Start, Hop and BrakeDown hand to Invoke.
    SG_OP(d, CheckGear);
    SG_OP(d, setS);
    SG_OP(d, CheckUIs);
    SG_OP(d, SaveStats);
    SG_OP(d, LoadStats);
    SG_OP(d, ResetStats);
    SG_OP(d, SetFrontRIGHTSuspensionDistancesHigh);
    SG_OP(d, SetFrontRIGHTSuspensionDistancesDown);
    SG_OP(d, SetFrontLEFTSuspensionDistancesHigh);
    SG_OP(d, SetFrontLeftSuspensionDistancesDown);
    SG_OP(d, SetREARLEFTSuspensionDistancesHigh);
    SG_OP(d, SetREARLEFTSuspensionDistancesDown);
    SG_OP(d, SetREARRIGHTSuspensionDistancesHigh);
    SG_OP(d, SetREARRIGHTSuspensionDistancesDown);
    SG_OP(d, FrontHidro);
    SG_OP(d, RearHidro);
    SG_OP(d, LeftHidro);
    SG_OP(d, RighttHidro);
    SG_OP(d, HydroUp);
    SG_OP(d, BrakeDown);
    SG_OP(d, BrakeUp);
    SG_OP(d, Bar);
    // OpenMenu is overloaded, so the cast is needed to choose the version that takes a menu name.
    d.Op("OpenMenu", this, static_cast<void (SuspensionWorkshop::*)(std::string)>(&SuspensionWorkshop::OpenMenu));
    SG_OP(d, CloseAllMenus);
    SG_OP(d, SetCustomizationMode);
    SG_OP(d, SetFrontCambersBySlider);
    SG_OP(d, SetRearCambersBySlider);
    SG_OP(d, SetFrontSuspensionDistancesBySlider);
    SG_OP(d, SetRearSuspensionDistancesBySlider);
    SG_OP(d, SetFrontSuspensionTargetsBySlider);
    SG_OP(d, SetRearSuspensionTargetsBySlider);
    SG_OP(d, SetAllSuspensionTargetsByButton);
    SG_OP(d, SetFrontSuspensionsSpringForceBySlider);
    SG_OP(d, SetRearSuspensionsSpringForceBySlider);
    SG_OP(d, SetFrontSuspensionsSpringDamperBySlider);
    SG_OP(d, SetRearSuspensionsSpringDamperBySlider);
    SG_OP(d, SetGearShiftingThresholdBySlider);
    SG_OP(d, SetClutchThresholdBySlider);
    SG_OP(d, SetEngineIneritaBySlider);
    SG_OP(d, SetEngineCutOffBySlider);
    SG_OP(d, SetDriveTrainModeByDropdown);
    SG_OP(d, SetCounterSteeringByToggle);
    SG_OP(d, SetNOSByToggle);
    SG_OP(d, SetTurboByToggle);
    SG_OP(d, SetExhaustFlameByToggle);
    SG_OP(d, SetRevLimiterByToggle);
    SG_OP(d, SetESP);
    SG_OP(d, SetABS);
    SG_OP(d, SetTCS);
    SG_OP(d, SetSH);
    SG_OP(d, SetSHStrength);
    SG_OP(d, SetTransmission);
    SG_OP(d, TogglePreviewSmokeByToggle);
    SG_OP(d, TogglePreviewExhaustFlameByToggle);
    SG_OP(d, SetSmokeColorByColorPicker);
    SG_OP(d, SetHeadlightColorByColorPicker);
    SG_OP(d, SetDaylightColorByColorPicker);
    SG_OP(d, ChangeWheelsBySlider);
    SG_OP(d, SetMaximumSpeedByInputField);
    SG_OP(d, SetMaximumTorqueByInputField);
    SG_OP(d, SetMaximumBrakeByInputField);
    SG_OP(d, RepairCar);
}

} // namespace sg
