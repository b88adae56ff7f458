#pragma once
// The suspension and hydraulics workshop: edits the handling and stance of the player's car
// through the car-controller kit, at once and unsaved until SaveStats; every other way out
// reloads the stored settings. It also gives the car its hydraulic hops, the brake squat with the
// reverse hop, and the loaded stance of a timed mission.

#include <string>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Dropdown;
class InputField;
class Slider;
class Toggle;
class VehicleController;
enum class Wheel : int;

class SuspensionWorkshop : public Component {
    SG_COMPONENT(SuspensionWorkshop)
public:
    /// Travel added to each wheel of a hop, metres, and how long the hop lasts, seconds.
    static constexpr float kHopLift = 0.6f;
    static constexpr float kHopTime = 0.2f;
    /// Each per-wheel height step, metres.
    static constexpr float kHeightStep = 0.1f;
    /// Brake squat: above this speed (km/h) and from this rear travel up, the rear sits this much lower.
    static constexpr float kSquatSpeed = 6;
    static constexpr float kSquatMinTravel = 0.1f;
    static constexpr float kSquat = 0.07f;
    /// Reverse hop on the brake: rear lift, and how long it lasts.
    static constexpr float kReverseHopLift = 0.3f;
    static constexpr float kReverseHopTime = 0.1f;
    /// The rear sits this much lower while a mission's load is carried.
    static constexpr float kLoadedSquat = 0.09f;
    /// What a text input that does not hold a number gives.
    static constexpr float kDefaultMaximumSpeed = 200;
    static constexpr float kDefaultMaximumTorque = 2000;
    static constexpr float kDefaultMaximumBrake = 2000;

    /// The workshop found in the scene, kept once found.
    static Ref<SuspensionWorkshop> instance;

    GameObject* wheelsMenu = nullptr;
    GameObject* configurationMenu = nullptr;
    GameObject* steeringAssistancesMenu = nullptr;
    GameObject* colorsMenu = nullptr;

    /// Remembered travels (metres) the hops and the brake return to: rear left, rear right,
    /// front left, front right.
    float LeftSuspension = 0;
    float RightSuspension = 0;
    float LeftSuspensionF = 0;
    float RightSuspensionF = 0;

    Slider* frontCamber = nullptr;
    Slider* rearCamber = nullptr;
    Slider* frontSuspensionDistances = nullptr;
    Slider* rearSuspensionDistances = nullptr;
    Slider* frontSuspensionDampers = nullptr;
    Slider* rearSuspensionDampers = nullptr;
    Slider* frontSuspensionSprings = nullptr;
    Slider* rearSuspensionSprings = nullptr;
    Slider* gearShiftingThreshold = nullptr;
    Slider* clutchThreshold = nullptr;

    Toggle* TCS = nullptr;
    Toggle* ABS = nullptr;
    Toggle* ESP = nullptr;
    Toggle* SH = nullptr;
    Toggle* counterSteering = nullptr;
    Toggle* NOS = nullptr;
    Toggle* turbo = nullptr;
    Toggle* exhaustFlame = nullptr;
    Toggle* revLimiter = nullptr;
    Toggle* transmission = nullptr;

    InputField* maxSpeed = nullptr;
    InputField* maxBrake = nullptr;
    InputField* maxTorque = nullptr;

    /// Entries 0 front-wheel, 1 rear-wheel, 2 all-wheel drive (3 shows biased drive).
    Dropdown* drivetrainMode = nullptr;

    /// Takes the scene's workshop as the shared instance when there is none yet.
    void Awake() override;
    /// CheckGear now, CheckUIs after 1 s, setS after 2 s.
    void Start() override;
    /// While driving, the brake pedal squats the rear (`BrakeDown`) and releasing it lets go
    /// (`BrakeUp`); the shared instance alone listens, so a scene with two workshops squats once.
    void Update() override;
    void Describe(Describer& d) override;

    /// Applies the stored "GearType": 0 automatic, 2 keep the kit's setting, else manual.
    void CheckGear();
    /// Remembers the four wheels' current travels.
    void setS();
    /// Shows the player vehicle's current values in the controls.
    void CheckUIs();
    /// Stores the player vehicle's stored vehicle settings.
    void SaveStats();
    /// Reloads the stored vehicle settings (unsaved changes are dropped), then CheckUIs.
    void LoadStats();
    /// Puts the kit's reference vehicle's settings on the car, then CheckUIs.
    void ResetStats();

    void SetFrontRIGHTSuspensionDistancesHigh();
    void SetFrontRIGHTSuspensionDistancesDown();
    void SetFrontLEFTSuspensionDistancesHigh();
    void SetFrontLeftSuspensionDistancesDown();
    void SetREARLEFTSuspensionDistancesHigh();
    void SetREARLEFTSuspensionDistancesDown();
    void SetREARRIGHTSuspensionDistancesHigh();
    void SetREARRIGHTSuspensionDistancesDown();

    void FrontHidro();
    void RearHidro();
    void LeftHidro();
    void RighttHidro();
    /// Every wheel back to its remembered travel.
    void HydroUp();
    /// Brake pressed: rear squat at speed, and a hop when reversing.
    void BrakeDown();
    /// Brake released: every wheel back to its remembered travel.
    void BrakeUp();
    /// A mission's load is carried: the rear sits lower.
    void Bar();

    /// Shows a hidden menu (hiding the four sub-menus first) or hides a shown one.
    void OpenMenu(GameObject* menu);
    /// The same for the sub-menu (or any scene object) of that name.
    void OpenMenu(std::string menuName);
    void CloseAllMenus();
    void SetCustomizationMode(bool state);

    void SetFrontCambersBySlider(float value);
    void SetRearCambersBySlider(float value);
    void SetFrontSuspensionDistancesBySlider(float value);
    void SetRearSuspensionDistancesBySlider(float value);
    void SetFrontSuspensionTargetsBySlider(float value);
    void SetRearSuspensionTargetsBySlider(float value);
    void SetAllSuspensionTargetsByButton(float strength);
    void SetFrontSuspensionsSpringForceBySlider(float value);
    void SetRearSuspensionsSpringForceBySlider(float value);
    void SetFrontSuspensionsSpringDamperBySlider(float value);
    void SetRearSuspensionsSpringDamperBySlider(float value);
    void SetGearShiftingThresholdBySlider(float value);
    void SetClutchThresholdBySlider(float value);
    void SetEngineIneritaBySlider(float value);
    void SetEngineCutOffBySlider(float value);
    void SetDriveTrainModeByDropdown(int index);
    void SetCounterSteeringByToggle(bool on);
    void SetNOSByToggle(bool on);
    void SetTurboByToggle(bool on);
    void SetExhaustFlameByToggle(bool on);
    void SetRevLimiterByToggle(bool on);
    void SetESP(bool on);
    void SetABS(bool on);
    void SetTCS(bool on);
    void SetSH(bool on);
    void SetSHStrength(float value);
    void SetTransmission(bool on);
    void TogglePreviewSmokeByToggle(bool on);
    void TogglePreviewExhaustFlameByToggle(bool on);
    void SetSmokeColorByColorPicker();
    void SetHeadlightColorByColorPicker();
    void SetDaylightColorByColorPicker();
    void ChangeWheelsBySlider(float value);
    void SetMaximumSpeedByInputField(std::string text);
    void SetMaximumTorqueByInputField(std::string text);
    void SetMaximumBrakeByInputField(std::string text);
    void RepairCar();

private:
    VehicleController* Player() const;
    float Travel(Wheel wheel) const;
    void SetTravel(Wheel wheel, float metres);
    bool m_braking = false;
    void StepHeight(Wheel wheel, float step);
    void Hop(Wheel a, Wheel b);
};

} // namespace sg
