/*
 * Switches the garage hub between its screens and passes the player's choices on to the store. A
 * screen opener calls KillAll() first and then shows its own objects, so the order matters:
 * anything shown before that call would be hidden again. Start() and Btn_Back() both read the
 * stored car number, where 0 means that no car has been chosen yet. Work on other components goes
 * through named operations, and the stance is restored by Loadin() after a delay.
 */
#include "garage/ui_manager.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/described_call.h"
#include "core/keys.h"
#include "core/load.h"
#include "garage/after_market.h"
#include "garage/selectplayer.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_settings.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/widgets.h"
#include "settings/setting.h"

namespace sg {
namespace {

/// The components other parts of the game put on the hooks, and the operations called on them.
constexpr std::string_view kCameraRig = "CameraGarage";
constexpr std::string_view kCustomizePanel = "CustomizePanel";

// A null object is skipped, so panels that are not set, or that went with the hub, need no check
// at the call.
void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

} // namespace

// The search for survivors runs before this object is itself made persistent, and the result is
// gathered in a vector first, so destroying objects does not disturb the search.
void UiManager::Awake()
{
    Engine& engine = GetEngine();
    // A manager that survived an earlier visit to the hub has lost its screens with that visit.
    std::vector<UiManager*> survivors;
    engine.Persistent().FindObjectsOfType(survivors, true);
    for (UiManager* other : survivors)
        if (other != this) engine.Destroy(&other->gameObject());
    engine.DontDestroyOnLoad(&gameObject());
}

void UiManager::Start()
{
    if (Store().GetInt(keys::CarN(Store())) != 0) {
        KillAll();
        Show(MainMenu, true);
    } else {
        FirstStart();
        if (_animator) _animator->Play("Shop");
    }
    // The avatar is in the top bar, which KillAll() leaves alone, so it is set whichever screen
    // was chosen.
    ChangeAvatar();
}

void UiManager::Play(const AudioClipPtr& clip)
{
    if (Player) Player->PlayOneShot(clip);
}

// The view's name is itself the operation called on the rig, so it must be spelled exactly as the
// rig publishes it.
void UiManager::GarageCamera(const char* view)
{
    CallDescribed(FindComponentNamed(camera, kCameraRig), view);
}

// Welcome is decided after KillAll(), which hides it as well. Both car shop and welcome panel can
// therefore be up together.
void UiManager::FirstStart()
{
    KillAll();
    Show(CarBuy, true);
    Show(Welcome, Store().GetString(keys::kDisplayName).empty());
}

// Header, Loading and StartPanel are not in this list and keep their state across a change of
// screen. A new main panel has to be added here, or it stays visible under the next one.
void UiManager::KillAll()
{
    for (GameObject* o : {Welcome, MostBuyCar, StartGame, CarBuy, MainMenu, CustomShop, _customBtns, TuningShop, ScreenShot,
                          AfterMarket, _carPower})
        Show(o, false);
}

// A stored index outside the list leaves the present picture in place and logs it: with four
// pictures 0 to 3 are accepted, 4 and -1 are not. Without an Avatar image the index is not checked
// at all.
void UiManager::ChangeAvatar()
{
    const int index = Store().GetInt(keys::kProfilePic);
    if (!Avatar) return;
    if (index < 0 || index >= int(Avatars.size())) {
        LogWarning("hub", "no avatar picture " + std::to_string(index));
        return;
    }
    Avatar->sprite = Avatars[std::size_t(index)];
}

void UiManager::Btn_Back()
{
    // Returns before KillAll(), so the notice appears over the shop, which stays open.
    if (Store().GetInt(keys::CarN(Store())) == 0) {
        Show(MostBuyCar, true);
        return;
    }
    // The shop may have been left on a car the player browsed to; the hub and its workshops are
    // about the selected car, the one the world drives.
    if (auto* roster = FindObjectOfType<selectplayer>(); roster && roster->carnumber != Store().GetInt(keys::CarN(Store())))
        roster->CheckCar();
    GarageCamera("FixedCamera");
    KillAll();
    Play(BackSound);
    Show(MainMenu, true);
    Show(Header, true);
    CallDescribed(FindComponentNamed(CustomStart, kCustomizePanel), "OnPnls");
    if (_animator) _animator->Play("Idle");
}

void UiManager::StartG()
{
    KillAll();
    Show(StartGame, true);
    // The panel opens on what is stored, so it shows what the city will get.
    MarkTraffic(Store().GetInt(keys::kTSetting));
    // Set without the change notice, so merely opening the panel does not write the count back to
    // the store.
    if (TrafficCount) TrafficCount->SetValueWithoutNotify(float(Store().GetInt(keys::kTrafficCarsNum, keys::kFirstTrafficCarsNum)));
    Play(OpenSound);
}

void UiManager::Btn_CarBuy()
{
    KillAll();
    Show(CarBuy, true);
    // Loadin() looks the player's vehicle up when it runs, so it acts on the car present after the
    // delay, not on the one present at the press.
    Invoke("Loadin", kLoadinDelay);
    Play(OpenSound);
    Show(_carPower, true);
}

// Unlike the car, tuning and after-market shops, this one leaves the power bars hidden by
// KillAll().
void UiManager::Btn_CarCustom()
{
    KillAll();
    Show(CustomShop, true);
    Show(_customBtns, true);
    Play(OpenSound);
    Component* panel = FindComponentNamed(CustomStart, kCustomizePanel);
    CallDescribed(panel, "LoadBtns");
    CallDescribed(panel, "SetBtns");
    Invoke("Loadin", kLoadinDelay);
    GarageCamera("FreeLookCamera");
}

void UiManager::OpenTuningShop()
{
    KillAll();
    Show(TuningShop, true);
    Play(OpenSound);
    Show(_carPower, true);
}

void UiManager::OpenAfterMarket()
{
    KillAll();
    Show(AfterMarket, true);
    Play(OpenSound);
    GarageCamera("FixedCamera");
    if (aftermarket) aftermarket->ILoad();
    Show(_carPower, true);
}

void UiManager::OpenScreenShot()
{
    KillAll();
    Show(ScreenShot, true);
    Play(OpenSound);
    GarageCamera("FreeLookCamera");
    // KillAll() does not cover the top bar, so it is hidden by hand here; Btn_Back() brings it
    // back.
    Show(Header, false);
}

void UiManager::Btn_Balance()
{
    if (Setting* menu = FindObjectOfType<Setting>()) menu->OpenSettingsPanels(Setting::kShortagePanel);
    Play(ShopSound);
}

void UiManager::CloseFS() { Show(Welcome, false); }

// The load is a routine that goes on by itself; this call does not wait for it before storing the
// flag.
void UiManager::LoadScene(int index)
{
    StartRoutine(LoadAsynchronously(index), "LoadAsynchronously");
    showAd();
}

Routine UiManager::LoadAsynchronously(int index) { return LoadWithProgress(Scenes(), index, Loading, LoadingBar); }

void UiManager::showAd() { Store().SetInt(keys::kInterstitialAd, 1); }

void UiManager::StartAd()
{
    Show(Loading, true);
    Invoke("StFlase", kStartPanelDelay);
}

// The reference is cleared together with the panel, so nothing here reaches for it afterwards.
void UiManager::StFlase()
{
    Destroy(StartPanel);
    StartPanel = nullptr;
}

// Restores the stance part alone and leaves the vehicle's other settings as they are. Without a
// kit or a player vehicle it does nothing.
void UiManager::Loadin()
{
    VehicleKit* kit = Kits().vehicles;
    if (VehicleController* vehicle = kit ? kit->PlayerVehicle() : nullptr)
        LoadVehicleSettings(Store(), *vehicle, SettingsPart::Stance);
}

// Resets all buttons first and then marks one, so no earlier mark has to be remembered. With three
// buttons and choice 2, buttons 0 and 1 end with btnImg[0] and button 2 with btnImg[1]. A choice
// out of range leaves none marked.
void UiManager::MarkTraffic(int choice)
{
    const TexturePtr off = btnImg.size() > 0 ? btnImg[0] : nullptr;
    const TexturePtr on = btnImg.size() > 1 ? btnImg[1] : nullptr;
    for (Image* button : TrafficBtn)
        if (button) button->sprite = off;
    if (choice >= 0 && choice < int(TrafficBtn.size()) && TrafficBtn[std::size_t(choice)])
        TrafficBtn[std::size_t(choice)]->sprite = on;
}

void UiManager::SetTraffic(int choice)
{
    MarkTraffic(choice);
    Store().SetInt(keys::kTSetting, choice);
    Play(OpenSound);
}

// floor rounds towards minus infinity before the cast: 12.9 is stored as 12.
void UiManager::SetTrafficNum(float value) { Store().SetInt(keys::kTrafficCarsNum, int(std::floor(value))); }

void UiManager::ExitGame() { GetEngine().Quit(); }

// The texts given to Invoke() above, "Loadin" and "StFlase", are spelled like the operations
// listed here, so a rename has to change both.
void UiManager::Describe(Describer& d)
{
    SG_FIELD(d, MainMenu);
    SG_FIELD(d, CarBuy);
    SG_FIELD(d, CustomShop);
    SG_FIELD(d, _customBtns);
    SG_FIELD(d, TuningShop);
    SG_FIELD(d, ScreenShot);
    SG_FIELD(d, AfterMarket);
    SG_FIELD(d, StartGame);
    SG_FIELD(d, _carPower);
    SG_FIELD(d, Header);
    SG_FIELD(d, Welcome);
    SG_FIELD(d, MostBuyCar);
    SG_FIELD(d, StartPanel);
    SG_FIELD(d, CustomStart);
    SG_FIELD(d, camera);
    SG_FIELD(d, _animator);
    SG_FIELD(d, aftermarket);
    SG_FIELD(d, Avatar);
    SG_FIELD(d, TrafficBtn);
    SG_FIELD(d, Loading);
    SG_FIELD(d, LoadingBar);
    SG_FIELD(d, TrafficCount);
    SG_FIELD(d, LoadingG);
    SG_FIELD(d, UserName);
    SG_FIELD(d, DayNight);
    SG_FIELD(d, Player);
    SG_OP(d, FirstStart);
    SG_OP(d, KillAll);
    SG_OP(d, ChangeAvatar);
    SG_OP(d, Btn_Back);
    SG_OP(d, StartG);
    SG_OP(d, Btn_CarBuy);
    SG_OP(d, Btn_CarCustom);
    SG_OP(d, OpenTuningShop);
    SG_OP(d, OpenAfterMarket);
    SG_OP(d, OpenScreenShot);
    SG_OP(d, Btn_Balance);
    SG_OP(d, CloseFS);
    SG_OP(d, LoadScene);
    SG_OP(d, showAd);
    SG_OP(d, StartAd);
    SG_OP(d, StFlase);
    SG_OP(d, Loadin);
    SG_OP(d, SetTraffic);
    SG_OP(d, SetTrafficNum);
    SG_OP(d, ExitGame);
}

} // namespace sg
