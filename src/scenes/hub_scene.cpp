// The garage hub (build index 1): the top bar with the balances and the level, the "PriceShow"
// object with the wallet and the price display, the level record, the garage (turntable, shops,
// profile, hub manager), the online panels, and the settings menu with its shortage panel.

#include <string>
#include <vector>

#include "core/back_key.h"
#include "core/keys.h"
#include "core/level_xp.h"
#include "core/text_price.h"
#include "garage/ui_manager.h"
#include "customise/customize_panel.h"
#include "core/wallet.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "scenes/car_models.h"
#include "scenes/hub_garage.h"
#include "scenes/ad_placements.h"
#include "scenes/scenes.h"
#include "scenes/screenshot_mode.h"
#include "settings/game_multi_lang.h"
#include "scenes/settings_menu.h"
#include "scenes/ui_builders.h"
#include "settings/screen_shot.h"
#include "settings/setting.h"

namespace sg {
namespace {

struct Header {
    GameObject* panel;
    Label* money;
    Label* gems;
    Label* level;
    Slider* xp;
};

Header BuildHeader(Scene& scene, GameObject* canvas, const TexturePtr& coin, const TexturePtr& gem)
{
    GameObject* header = ui::Panel(scene, "Header", canvas, {0, 0, 1280, 80}, ui::kHeader);
    Header h{};
    h.panel = header;
    ui::Icon(scene, "MoneyIcon", header, {20, 16, 48, 48}, coin);
    h.money = ui::Text(scene, "MoneyTxt", header, {76, 16, 200, 48}, "0", 30, Label::Align::Left);
    ui::Icon(scene, "GemIcon", header, {300, 16, 48, 48}, gem);
    h.gems = ui::Text(scene, "GemTxt", header, {356, 16, 160, 48}, "0", 30, Label::Align::Left);
    ui::Icon(scene, "LevelIcon", header, {886, 24, 32, 32}, ui::LevelPicture("LevelIcon", 32));
    ui::Text(scene, "LevelCaption", header, {930, 8, 80, 64}, "Level", 22, Label::Align::Right);
    // The level label is written by the level record on a level-up only; until then it shows
    // what the store held when the scene was built, so it never shows a level the player left.
    const std::string level = std::to_string(scene.GetEngine().Store().GetInt(keys::Level(scene.GetEngine().Store())));
    h.level = ui::Text(scene, "LevelTxt", header, {1016, 8, 60, 64}, level, 34);
    h.xp = ui::Bar(scene, "XpBar", header, {1090, 30, 170, 20}, 0, float(LevelXp::kXpStep));
    return h;
}

void BuildPriceShow(Scene& scene, GameObject* canvas, const Header& header, const TexturePtr& coin, const TexturePtr& gem)
{
    GameObject* priceShow = scene.CreateObject("PriceShow");
    priceShow->tag = "PriceShow";

    auto* wallet = priceShow->AddComponent<Wallet>();
    wallet->MoneyTxt = header.money;
    wallet->GemTxt = header.gems;

    auto* price = priceShow->AddComponent<TextPrice>();
    price->Player = priceShow->AddComponent<AudioSource>();
    price->GemPic = gem;
    price->Dolar = coin;
    price->BuySound = ui::Sound("Buy", 0.6f);
    price->BuyGemSound = ui::Sound("BuyGem", 0.8f);
    price->FailSound = ui::Sound("Fail", 0.5f);
    // Shown by the shops while a price applies.
    price->PriceBox = ui::Panel(scene, "PriceBox", canvas, {1020, 610, 240, 80});
    price->Price = ui::Text(scene, "Price", price->PriceBox, {70, 16, 160, 48}, "0", 30, Label::Align::Left);
    price->PriceType = ui::Icon(scene, "PriceType", price->PriceBox, {16, 16, 48, 48}, coin);
    price->PriceBox->SetActive(false);
}

void BuildHubScene(Scene& scene)
{
    // First, so the whole scene is built and started in the language it shows.
    AddGameMultiLang(scene);
    GameObject* canvas = scene.CreateObject("Canvas");

    const TexturePtr coin = ui::CoinPicture("Dolar", 32);
    const TexturePtr gem = ui::GemPicture("GemPic", 32);

    const Header header = BuildHeader(scene, canvas, coin, gem);
    BuildPriceShow(scene, canvas, header, coin, gem);

    auto* level = scene.CreateObject("LevelXp")->AddComponent<LevelXp>();
    level->LevelTxt = {header.level};
    level->XpSlider = {header.xp};
    const HubHeader garageHeader{header.panel, coin, gem};
    BuildHubGarage(scene, canvas, garageHeader);
    BuildHubOnline(scene, canvas);
    // The online buttons stand where the customise screen has its picker and paint options.
    if (GameObject* online = canvas->FindChild("OnlineMenu"))
        if (auto* panel = scene.FindObjectOfType<CustomizePanel>(true)) panel->HideWhileOpen.push_back(online);
    BuildHubGarageDialogs(scene, canvas, garageHeader);

    // Last, so the menu lies over everything else.
    SettingsMenuParts parts;
    if (GameObject* camera = scene.Find("Main Camera")) parts.camera = camera->GetComponent<Camera>();
    auto* hub = scene.FindObjectOfType<UiManager>(true);
    if (hub) parts.screenShot = hub->ScreenShot;
    if (hub && hub->MainMenu) BuildHubAdverts(scene, hub->MainMenu);
    // The garage's cameras (showroom and orbits) share one colour effect, so the settings' effect
    // and the screenshot filters show whichever camera draws.
    std::vector<Camera*> cameras;
    scene.FindObjectsOfType(cameras, true);
    Camera* orbit = nullptr;
    for (Camera* c : cameras) {
        if (parts.camera) c->colorLookup = parts.camera->colorLookup;
        if (c->gameObject().name == "FreeLookCamera") orbit = c;
    }
    if (hub && hub->ScreenShot) {
        // Screenshot mode looks through the orbit round the car.
        ScreenShot& shot = BuildScreenShotMode(scene, canvas, hub->ScreenShot, orbit ? orbit : parts.camera);
        GameObject* online = nullptr;
        for (const auto& o : scene.Objects())
            if (o->name == "OnlineMenu") online = o.get();
        // Leaving the mode takes the filter off; the online buttons stay out of the pictures.
        for (GameObject* child : hub->ScreenShot->Children())
            if (auto* back = child->GetComponent<Button>(); back && child->name == "ScreenShotBackBtn") {
                back->OnClick(shot, "Back");
                if (online) back->OnClick([online] { online->SetActive(true); });
            }
        if (hub->MainMenu && online)
            for (GameObject* child : hub->MainMenu->Children())
                if (auto* open = child->GetComponent<Button>(); open && child->name == "ScreenShotBtn")
                    open->OnClick([online] { online->SetActive(false); });
    }
    Setting& setting = BuildSettingsMenu(scene, canvas, parts);
    if (hub && hub->MainMenu)
        ui::MakeButton(scene, "SettingsBtn", hub->MainMenu, {0, 532, 260, 64}, "Settings")->OnClick(setting, "OpenSettingsPanels", {0});
    scene.CreateObject("BackKey")->AddComponent<BackKey>();
    ui::BuildSaveNotice(scene);
}

} // namespace

void RegisterHubScene(Engine& engine)
{
    RegisterCarModels(engine);
    engine.Scenes().Register(1, "Garage", BuildHubScene);
}

} // namespace sg
