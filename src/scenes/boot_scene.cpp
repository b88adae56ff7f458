// The boot scene (build index 0): the loader with its consent panel and loading overlay.

#include <optional>
#include <string>
#include <string_view>

#include "core/load.h"
#include "platform/engine.h"
#include "scenes/config.h"
#include "scenes/ad_placements.h"
#include "scenes/scenes.h"
#include "settings/game_multi_lang.h"
#include "scenes/ui_builders.h"

namespace sg {
namespace {

// Builds the consent panel and stores its two buttons in the loader, which must therefore exist
// first. The caller keeps the returned panel in the loader too, so that it can be shown later.
GameObject* BuildPrivacyPanel(Scene& scene, GameObject* canvas, Load& load)
{
    GameObject* panel = ui::Panel(scene, "PrivacyPanel", canvas, ui::kFullScreen, ui::kBackdrop);
    GameObject* box = ui::Panel(scene, "PrivacyBox", panel, {290, 150, 700, 420});
    ui::Text(scene, "Title", box, {40, 30, 620, 50}, "Your privacy", 34);
    ui::Text(scene, "Message", box, {40, 100, 620, 170},
             "Street Garage keeps your progress on this device and shows adverts from our partners. "
             "Please read our privacy policy; by accepting it you can start playing.",
             22, Label::Align::Left);
    // Two buttons of 290 with a gap of 40 fill the box between its margins: 40 + 290 + 40 + 290 =
    // 660, leaving 40 of the 700.
    load.PolicyBtn = ui::MakeButton(scene, "PolicyBtn", box, {40, 310, 290, 70}, "Privacy policy");
    // Handlers are bound by name, so renaming the loader's method means changing this text as
    // well.
    load.PolicyBtn->OnClick(load, "OpenPrivacy");
    load.AcceptBtn = ui::MakeButton(scene, "AcceptBtn", box, {370, 310, 290, 70}, "Accept", ui::kAccent);
    load.AcceptBtn->OnClick(load, "AcceptPrivacy");
    // Shown by the loader while consent is pending.
    panel->SetActive(false);
    return panel;
}

void BuildBootScene(Scene& scene)
{
    // First, so the whole scene is built and started in the language it shows.
    AddGameMultiLang(scene);
    AddAdvertising(scene);
    scene.CreateObject("Main Camera")->AddComponent<Camera>();

    GameObject* canvas = scene.CreateObject("Canvas");
    ui::Panel(scene, "Background", canvas, ui::kFullScreen, {0.05f, 0.06f, 0.09f, 1});
    ui::Text(scene, "Title", canvas, {240, 220, 800, 120}, "Street Garage", 72);

    // The loader comes before the panel and the overlay because both are wired into its fields as
    // they are built.
    auto* load = scene.CreateObject("Load")->AddComponent<Load>();
    load->PrivacyUrl = ConfigText(scene.GetEngine().resources, "privacyPolicyUrl");
    load->_privacyPanel = BuildPrivacyPanel(scene, canvas, *load);

    load->Loading = ui::Panel(scene, "Loading", canvas, ui::kFullScreen, ui::kBackdrop);
    // The loader's field takes the object that carries the label, not the label itself.
    load->LoadingG = &ui::Text(scene, "LoadingG", load->Loading, {440, 560, 400, 40}, "Loading...", 28)->gameObject();
    load->LoadingBar = ui::Bar(scene, "LoadingBar", load->Loading, {240, 620, 800, 24}, 0, 1);
    load->Loading->SetActive(false);
    ui::BuildSaveNotice(scene);
}

} // namespace

// The builder has internal linkage, so this registration is how the rest of the program reaches
// it.
void RegisterBootScene(Engine& engine) { engine.Scenes().Register(0, "Boot", BuildBootScene); }

} // namespace sg
