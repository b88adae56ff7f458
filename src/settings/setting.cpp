/*
 * Restores the saved settings when a scene opens and applies each change the player makes. Awake
 * and Start feed stored values into the same handlers the menu uses, so a handler must accept its
 * own stored value and give the same result again. Most handlers fit the index to their button
 * group, highlight the choice, write it to the save store and then tell the engine, the kit or the
 * day-night component. The store is the shared state: the day-night component receives no argument
 * and reads its value from there, so storing has to come before that call.
 */
#include "settings/setting.h"

#include <algorithm>
#include <string>

#include "core/described_call.h"
#include "core/keys.h"
#include "customise/suspension_workshop.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace sg {
namespace {

// Build indices, compared with the index of this component's own scene. Weather and traffic calls
// are skipped in the hub, and the far clip changes only in free roam.
constexpr int kHubScene = 1;
constexpr int kFreeRoamScene = 2;

// Scene references may be unset, so a null object is skipped here and callers need no test of
// their own.
void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

} // namespace

// With three options, 7 becomes 2 and -1 becomes 0. An empty group has to return early, because
// std::clamp with an upper bound of -1 below its lower bound of 0 is undefined. The index then
// comes back unchecked, so callers that use it on another list test it again.
int Setting::Fit(int index, std::size_t count)
{
    if (count == 0) return index;
    return std::clamp(index, 0, int(count) - 1);
}

// Resets the whole group before marking one picture, so no earlier choice stays lit. An index
// outside the group leaves every picture in its normal look.
void Setting::Highlight(const std::vector<Image*>& group, int index) const
{
    for (Image* picture : group)
        if (picture) picture->sprite = _selectImg;
    if (index >= 0 && index < int(group.size()) && group[std::size_t(index)]) group[std::size_t(index)]->sprite = _selectedImg;
}

bool Setting::InScene(int buildIndex) const { return gameObject().GetScene().BuildIndex() == buildIndex; }

// The operation is found by type name and operation name, so this class needs no header of that
// component. Both strings must match the names it is described under.
void Setting::CallDayNight(const char* op)
{
    // The day-night component of the driving scenes re-applies what was just stored.
    CallDescribed(GetEngine().FindComponentByTypeName("DayNight"), op);
}

void Setting::Awake()
{
    // The music key is stored inverted: 1 means muted, and any other value turns the sound on.
    Sounds(Store().GetInt(keys::kMusic) != 1);
    // The flag limits the default quality to the first start. Without it, each scene load would
    // overwrite the player's choice with level 1.
    if (Store().GetInt(keys::kGO) == 0) {
        Store().SetInt(QualitySetting, kFirstQuality);
        Store().SetInt(keys::kGO, 1);
    }
    ChangeQuality(Store().GetInt(QualitySetting));
    SetUserInfo();
}

// Runs after Awake has restored sound and quality. First-start defaults are written before
// anything is read back, so the handlers below see them on the very first run too.
void Setting::Start()
{
    SaveStore& store = Store();
    if (store.GetInt(keys::kCO) == 0) {
        store.SetFloat(keys::kCameraHeight, kFirstCameraHeight);
        store.SetFloat(keys::kCameraDistance, kFirstCameraDistance);
        // The slider clamps the value into its range and stores what it kept.
        if (CameraDistance) CameraDistance->SetValue(kFirstDistanceSlider);
        store.SetInt(keys::kCO, 1);
        store.SetInt(keys::kTrafficCarsNum, kFirstTrafficCars);
    }
    if (store.GetInt(keys::kEFL) == 1) EffectOff();
    else Effect();
    Shadow(store.GetInt(keys::kShadows) == 1);
    // The kit gets the stored camera values directly, so they apply even in a scene that has no
    // sliders.
    if (VehicleKit* kit = Kits().vehicles) {
        kit->SetCameraHeight(store.GetFloat(keys::kCameraHeight));
        kit->SetCameraDistance(store.GetFloat(keys::kCameraDistance));
    }
    // The gear type goes before the pedal type, because GasPedalType reads the gear type from the
    // store and should find the value already fitted to its group.
    GearlType(store.GetInt(keys::kGearType));
    ChangeControlType(store.GetInt(keys::kControlType));
    ChangeDriveType(store.GetInt(keys::kDriveType));
    GasPedalType(store.GetInt(keys::kGasType));
    if (CameraHeight) CameraHeight->SetValue(store.GetFloat(keys::kCameraHeight));
    if (CameraDistance) CameraDistance->SetValue(store.GetFloat(keys::kCameraDistance));
    setWeather(store.GetInt(keys::kDayNight));
    setTraffic(store.GetInt(keys::kTSetting));
    // Enabled last: ChangeDriveType above plays the click, and a player that begins disabled stays
    // silent while settings are being restored.
    if (_audioPlayer) _audioPlayer->SetEnabled(true);
}

// Mutes through the global volume. Button 0 is on and button 1 is off, the same numbers as the
// stored value.
void Setting::Sounds(bool isOn)
{
    GetEngine().SetGlobalVolume(isOn ? 1.0f : 0.0f);
    Store().SetInt(keys::kMusic, isOn ? 0 : 1);
    Highlight(_soundBtns, isOn ? 0 : 1);
}

// The fitted level is written back, so a stored level beyond the last button is corrected at the
// next start. With three buttons a stored 5 becomes 2.
void Setting::ChangeQuality(int Get)
{
    const int level = Fit(Get, _graphicBtns.size());
    // Level 2 sees 400 units far, level 1 sees 300 and any other level 200.
    if (_camera && InScene(kFreeRoamScene)) _camera->farClipPlane = level == 2 ? 400.0f : level == 1 ? 300.0f : 200.0f;
    Highlight(_graphicBtns, level);
    Store().SetInt(QualitySetting, level);
    GetEngine().renderQuality.level = level;
}

// Stored inverted like the sound: 0 is on, 1 is off. Only the hub gets its lookup table here;
// elsewhere the camera keeps the one it has.
void Setting::Effect()
{
    Store().SetInt(keys::kEFL, 0);
    if (_camera) {
        _camera->colorLookup->enabled = true;
        if (InScene(kHubScene)) _camera->colorLookup->lookupTable = _luts;
    }
    Highlight(_effectBtns, 0);
}

void Setting::EffectOff()
{
    Store().SetInt(keys::kEFL, 1);
    if (_camera) _camera->colorLookup->enabled = false;
    Highlight(_effectBtns, 1);
}

// Unlike sound and effect, 1 means on here. No button group is highlighted.
void Setting::Shadow(bool _shadow)
{
    GetEngine().renderQuality.shadows = _shadow;
    Store().SetInt(keys::kShadows, _shadow ? 1 : 0);
}

// Hides every gear control before showing one, so a switch from type 0 to type 2 cannot leave both
// visible. The choice is stored before the workshop is told to check the gear.
void Setting::GearlType(int Get)
{
    const int i = Fit(Get, GearImg.size());
    Highlight(GearImg, i);
    for (GameObject* control : GearType) Show(control, false);
    Store().SetInt(keys::kGearType, i);
    if (auto* workshop = FindObjectOfType<SuspensionWorkshop>()) workshop->CheckGear();
    // The index was fitted to the pictures, not to the controls, so a shorter control list or an
    // empty picture group needs this second range test.
    if (i >= 0 && i < int(GearType.size())) Show(GearType[std::size_t(i)], true);
}

void Setting::ChangeControlType(int Get)
{
    const int i = Fit(Get, ControlType.size());
    Highlight(ControlType, i);
    Store().SetInt(keys::kControlType, i);
    if (VehicleKit* kit = Kits().vehicles) kit->SetSteeringControlType(i);
}

void Setting::ChangeDriveType(int Get)
{
    PlaySoundEffect();
    const int i = Fit(Get, DriveType.size());
    Highlight(DriveType, i);
    Store().SetInt(keys::kDriveType, i);
    if (VehicleKit* kit = Kits().vehicles) kit->SetBehaviourPreset(i);
}

// The kit takes pedal and gear type together, so the half that did not change is read from the
// store.
void Setting::GasPedalType(int Get)
{
    const int i = Fit(Get, GasBtnImg.size());
    Highlight(GasBtnImg, i);
    Store().SetInt(keys::kGasType, i);
    if (VehicleKit* kit = Kits().vehicles) kit->RefreshDrivingControls(i, Store().GetInt(keys::kGearType));
}

// Locks the buttons, stores the choice, has the world apply it and unlocks after kWeatherLock
// seconds. Start calls this as well, so the buttons also begin each scene locked.
void Setting::setWeather(int Get)
{
    const int i = Fit(Get, _weatherBtns.size());
    // The group holds pictures, while the clickable button sits on the same object or above it. A
    // picture without one is skipped.
    for (Image* picture : _weatherBtns)
        if (auto* button = picture ? picture->gameObject().GetComponentInParent<Button>() : nullptr) button->interactable = false;
    Highlight(_weatherBtns, i);
    Store().SetInt(keys::kDayNight, i);
    if (!InScene(kHubScene)) CallDayNight("SetDayNight");
    // The delayed call goes by name, so renaming WeatherButtons means changing this string too.
    Invoke("WeatherButtons", kWeatherLock);
}

void Setting::WeatherButtons()
{
    for (Image* picture : _weatherBtns)
        if (auto* button = picture ? picture->gameObject().GetComponentInParent<Button>() : nullptr) button->interactable = true;
}

// The day-night component shows the traffic for a stored 0 and hides it for any other value.
void Setting::setTraffic(int Get)
{
    const int i = Fit(Get, _trafficBtns.size());
    Highlight(_trafficBtns, i);
    Store().SetInt(keys::kTSetting, i);
    if (!InScene(kHubScene)) CallDayNight("SetTraffic");
}

// Takes no argument: the slider itself is the source. Without a kit the height is still stored,
// ready for the next Start.
void Setting::ChangeCameraHS()
{
    if (!CameraHeight) return;
    if (VehicleKit* kit = Kits().vehicles) kit->SetCameraHeight(CameraHeight->value());
    Store().SetFloat(keys::kCameraHeight, CameraHeight->value());
}

void Setting::ChangeCameraDistance()
{
    if (!CameraDistance) return;
    if (VehicleKit* kit = Kits().vehicles) kit->SetCameraDistance(CameraDistance->value());
    Store().SetFloat(keys::kCameraDistance, CameraDistance->value());
}

void Setting::OpenSettingsPanels(int Get)
{
    // Buttons carry their index from the scene design; a wrong one is logged and opens nothing,
    // so a bad button never leaves the menu half open.
    if (Get < 0 || Get >= int(SettingsPanels.size()) || !SettingsPanels[std::size_t(Get)]) {
        LogError("settings", "no settings panel " + std::to_string(Get) + " (there are " +
                                 std::to_string(SettingsPanels.size()) + ")");
        return;
    }
    // The labels do not follow the store by themselves, so the totals are read again on each
    // opening.
    SetUserInfo();
    for (GameObject* panel : SettingsPanels) Show(panel, false);
    Show(_panelSettings, true);
    Show(SettingsPanels[std::size_t(Get)], true);
    PlaySoundEffect();
}

void Setting::CloseSettings() { Show(_panelSettings, false); }

// Each label is optional. The drift total's key is worked out from the store, while money and gems
// have fixed keys.
void Setting::SetUserInfo()
{
    const SaveStore& store = Store();
    if (drift) drift->SetText(std::to_string(store.GetInt(keys::TotalScores(store))));
    if (money) money->SetText(std::to_string(store.GetInt(keys::kMoney)));
    if (Gem) Gem->SetText(std::to_string(store.GetInt(keys::kGem)));
}

void Setting::OpenScreenShot()
{
    Show(ScreenShot, true);
    Show(MiniMap, false);
    Show(Controlls, false);
    if (VehicleKit* kit = Kits().vehicles) kit->SetCameraMode(ChaseCameraMode::ThirdPerson);
}

void Setting::CloseScreenShot()
{
    // Time returns to normal speed whatever it was; OpenScreenShot itself leaves the clock alone.
    GetEngine().clock.timeScale = 1;
    Show(ScreenShot, false);
    Show(MiniMap, true);
    Show(Controlls, true);
}

// Any non-zero argument counts as 1. Both values must be stored before the reload, since labels
// take their text when the scene starts.
void Setting::Language(int english)
{
    Store().SetInt(keys::kLanguage, english != 0 ? 1 : 0);
    Store().SetInt(keys::kSetLanguage, 1);
    Restart();
}

// Reloads the scene this component belongs to.
void Setting::Restart() { Scenes().LoadScene(gameObject().GetScene().BuildIndex()); }

void Setting::LoadScene(int Get) { Scenes().LoadScene(Get); }

void Setting::Exit() { GetEngine().Quit(); }

// The panel closes first, so it goes away even when no services are found. A wired reference is
// preferred over the search by type name.
void Setting::ChooseReward(int Get)
{
    Show(_chooseRewardPnael, false);
    Component* services = _rewardScene ? _rewardScene : GetEngine().FindComponentByTypeName("RewardedScene");
    if (!services) {
        LogWarning("settings", "no road-side services in this scene to grant reward " + std::to_string(Get));
        return;
    }
    // Reward is called without an argument, so the choice travels in this field and has to be
    // written before the call.
    if (const FieldInfo* code = services->Described().FindField("RewardNum")) code->set(0, Get);
    CallDescribed(services, "Reward");
}

void Setting::PlaySoundEffect()
{
    if (_audioPlayer && _audioPlayer->IsEnabled() && ClickSound) _audioPlayer->PlayOneShot(ClickSound);
}

// Registers fields and operations under their own names for access by name; renaming a member here
// also changes the name that scenes and by-name callers must use.
void Setting::Describe(Describer& d)
{
    SG_FIELD(d, QualitySetting);
    SG_FIELD(d, _camera);
    SG_FIELD(d, CameraHeight);
    SG_FIELD(d, CameraDistance);
    SG_FIELD(d, SettingsPanels);
    SG_FIELD(d, _panelSettings);
    SG_FIELD(d, Controlls);
    SG_FIELD(d, MiniMap);
    SG_FIELD(d, ScreenShot);
    SG_FIELD(d, _graphicBtns);
    SG_FIELD(d, _effectBtns);
    SG_FIELD(d, _soundBtns);
    SG_FIELD(d, GearImg);
    SG_FIELD(d, ControlType);
    SG_FIELD(d, DriveType);
    SG_FIELD(d, GasBtnImg);
    SG_FIELD(d, _weatherBtns);
    SG_FIELD(d, _trafficBtns);
    SG_FIELD(d, GearType);
    SG_FIELD(d, _audioPlayer);
    SG_FIELD(d, drift);
    SG_FIELD(d, money);
    SG_FIELD(d, Gem);
    SG_FIELD(d, _rewardScene);
    SG_FIELD(d, _chooseRewardPnael);
    SG_OP(d, Sounds);
    SG_OP(d, ChangeQuality);
    SG_OP(d, Effect);
    SG_OP(d, EffectOff);
    SG_OP(d, Shadow);
    SG_OP(d, GearlType);
    SG_OP(d, ChangeControlType);
    SG_OP(d, ChangeDriveType);
    SG_OP(d, GasPedalType);
    SG_OP(d, setWeather);
    SG_OP(d, WeatherButtons);
    SG_OP(d, setTraffic);
    SG_OP(d, ChangeCameraHS);
    SG_OP(d, ChangeCameraDistance);
    SG_OP(d, OpenSettingsPanels);
    SG_OP(d, CloseSettings);
    SG_OP(d, SetUserInfo);
    SG_OP(d, OpenScreenShot);
    SG_OP(d, CloseScreenShot);
    SG_OP(d, Language);
    SG_OP(d, Restart);
    SG_OP(d, LoadScene);
    SG_OP(d, Exit);
    SG_OP(d, ChooseReward);
    SG_OP(d, PlaySoundEffect);
}

} // namespace sg
