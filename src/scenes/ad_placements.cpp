#include "scenes/ad_placements.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_initializer.h"
#include "ads/interstitial_manager.h"
#include "ads/minimal_ad_manager.h"
#include "ads/native_ads.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "scenes/config.h"
#include "scenes/ui_builders.h"

namespace sg {
namespace {

/// A button of the scene by object name, shown or not.
Button* FindButton(Scene& scene, std::string_view name)
{
    std::vector<Button*> buttons;
    scene.FindObjectsOfType(buttons, true);
    for (Button* b : buttons)
        if (b->gameObject().name == name) return b;
    return nullptr;
}

/// Adverts the player did not ask for come at most once per gap of play, and not in the first gap
/// of a run, so a short session is never interrupted.
bool AdvertDue(Engine& engine)
{
    static double lastShown = 0;
    static const Engine* run = nullptr;
    if (run != &engine) {
        run = &engine;
        lastShown = 0;
    }
    float gap = 300;
    if (std::string configured = ConfigText(engine.resources, "advertGapSeconds"); !configured.empty()) gap = std::strtof(configured.c_str(), nullptr);
    if (engine.clock.unscaledTime - lastShown < gap) return false;
    lastShown = engine.clock.unscaledTime;
    return true;
}

} // namespace

void AddAdvertising(Scene& scene)
{
    const Resources& resources = scene.GetEngine().resources;
    scene.CreateObject("AdInitializer")->AddComponent<AdInitializer>()->applicationId = ConfigText(resources, "adApplicationId");
    scene.CreateObject("InterstitialManager")->AddComponent<InterstitialManager>()->placement =
        ConfigText(resources, "interstitialPlacement");
}

void BuildHubAdverts(Scene& scene, GameObject* mainMenu)
{
    AddAdvertising(scene);
    auto* ads = scene.CreateObject("NativeAds")->AddComponent<NativeAds>();
    ads->ZoneID = ConfigText(scene.GetEngine().resources, "nativePlacement");
    // On the main menu, below the car: it goes with the menu.
    GameObject* card = ui::Panel(scene, "AdPanel", mainMenu, {380, 520, 480, 90});
    ads->AdPanel = card;
    ui::Text(scene, "AdTag", card, {8, 4, 80, 22}, "Advert", 16, Label::Align::Left)->color = ui::kAccent;
    ads->TImage = ui::Icon(scene, "TImage", card, {10, 28, 108, 54}, nullptr);
    ads->HeadLineTxt = ui::Text(scene, "HeadLineTxt", card, {128, 6, 210, 34}, "", 20, Label::Align::Left);
    ads->DescriptionTxt = ui::Text(scene, "DescriptionTxt", card, {128, 40, 210, 46}, "", 14, Label::Align::Left);
    Button* action = ui::MakeButton(scene, "CallToActionBtn", card, {346, 20, 124, 52}, "", ui::kAccent);
    ads->CallToActionTxt = ui::Text(scene, "CallToActionTxt", &action->gameObject(), {0, 0, 124, 52}, "", 18);
    action->OnClick(*ads, "OnAdClicked");
    // Shown once an advert has loaded.
    card->SetActive(false);

    Engine& engine = scene.GetEngine();
    if (Button* drive = FindButton(scene, "FreeRoamBtn"))
        drive->OnClick([&engine] {
            InterstitialManager* ads = InterstitialManager::Instance.get();
            if (ads && AdvertDue(engine)) ads->ShowInterstitialAsSoonAsReady();
        });
}

void BuildDrivingAdverts(Scene& scene, GameObject* hud)
{
    AddAdvertising(scene);
    auto* goOn = hud->AddComponent<MinimalAdManager>();
    // A placement of its own: sharing the interstitial's would let one kind of advert answer for the other.
    goOn->PLACEMENT_ID = ConfigText(scene.GetEngine().resources, "rewardedPlacement");
    Engine& engine = scene.GetEngine();
    Ref<MinimalAdManager> manager = goOn;
    if (Button* garage = FindButton(scene, "GarageBtn"))
        garage->OnClick([&engine, manager] {
            if (MinimalAdManager* m = manager.get(); m && AdvertDue(engine)) m->ShowAdOrSkip();
        });
}

} // namespace sg
