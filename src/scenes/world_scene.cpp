// The free-roam world (build index 2). Until the city lands this is a stand-in: open ground, a road,
// a few blocks, the sun and the chase camera, so the world can be looked at and driven in.

#include <memory>
#include <string>

#include "garage/loadplayer.h"
#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/widgets.h"
#include "scenes/car_models.h"
#include "scenes/car_roster.h"
#include "scenes/scenes.h"
#include "scenes/ui_builders.h"

namespace sg {
namespace {

MaterialPtr Paint(std::string name, Color color)
{
    auto m = std::make_shared<Material>(std::move(name));
    m->SetMainColor(color);
    return m;
}

GameObject* Block(Scene& scene, std::string name, MeshKind kind, Vec3 size, Vec3 position, MaterialPtr material)
{
    GameObject* o = scene.CreateObject(std::move(name));
    o->localPosition = position;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh.kind = kind;
    r->mesh.size = size;
    r->materials.push_back(std::move(material));
    return o;
}

/// The driving-scene loader with its spawn point and the driving screen: fuel bar, equipment
/// controls, the out-of-fuel panel and the brake control the hold mode presses.
void BuildDrivingLoader(Scene& scene)
{
    auto* loader = scene.CreateObject("Loadplayer")->AddComponent<Loadplayer>();
    loader->CarsName = RosterNames(LoadRoster(scene.GetEngine().resources));
    GameObject* spawn = scene.CreateObject("SpawnPoint");
    spawn->localPosition = {0, 0.05f, 0};
    loader->SpawnPoint = spawn;

    GameObject* canvas = scene.CreateObject("Canvas");
    GameObject* hud = ui::Panel(scene, "DrivingHud", canvas, ui::kFullScreen, Color::Clear());
    ui::Text(scene, "FuelCaption", hud, {20, 16, 120, 30}, "Fuel", 22, Label::Align::Left);
    loader->FuelSlider = ui::Bar(scene, "FuelSlider", hud, {20, 48, 260, 20}, 0, 1);

    // Equipment: hidden until the car is known to have it.
    GameObject* smoke = ui::Panel(scene, "SmokeBtn", hud, {1100, 120, 160, 60}, Color::Clear());
    ui::MakeButton(scene, "SmokeOnBtn", smoke, {0, 0, 100, 60}, "Smoke")->OnClick(*loader, "SmokeOn", {1});
    ui::MakeButton(scene, "SmokeOffBtn", smoke, {104, 0, 56, 60}, "Off")->OnClick(*loader, "SmokeOn", {0});
    loader->SmokeBtn = smoke;
    loader->PenumaticBtn = ui::Panel(scene, "PenumaticBtn", hud, {1100, 190, 160, 60});
    ui::Text(scene, "Caption", loader->PenumaticBtn, {0, 0, 160, 60}, "Pneumatic", 22);
    struct Switch {
        const char* name;
        const char* caption;
        const char* op;
        GameObject** field;
    };
    const Switch switches[] = {{"SirenBtn", "Siren", "Siren", &loader->SirenBtn},
                               {"RoofSirenBtn", "Roof siren", "RoofSiren", &loader->RoofSirenBtn},
                               {"FlasherBtn", "Flashers", "Flasher", &loader->FlasherBtn},
                               {"PlakHiderBtn", "Hide plates", "Plak", &loader->PlakHiderBtn}};
    float y = 260;
    for (const Switch& s : switches) {
        auto* toggle = scene.CreateObject(s.name, hud)->AddComponent<Toggle>();
        toggle->rect = {1100, y, 160, 60};
        toggle->caption = s.caption;
        toggle->OnValueChanged(*loader, s.op);
        *s.field = &toggle->gameObject();
        y += 70;
    }
    for (GameObject* o : {loader->SmokeBtn, loader->PenumaticBtn, loader->SirenBtn, loader->RoofSirenBtn, loader->FlasherBtn,
                          loader->PlakHiderBtn})
        o->SetActive(false);

    auto* trunk = scene.CreateObject("TrunkToggle", hud)->AddComponent<Toggle>();
    trunk->rect = {20, 90, 160, 56};
    trunk->caption = "Trunk";
    trunk->OnValueChanged(*loader, "OpenTrunk");
    ui::MakeButton(scene, "ResetBtn", hud, {20, 156, 160, 56}, "Reset car")->OnClick(*loader, "RestartPos");
    Engine& engine = scene.GetEngine();
    Button* garage = ui::MakeButton(scene, "GarageBtn", hud, {20, 222, 160, 56}, "Garage");
    garage->OnClick(*loader, "SaveGas");
    garage->OnClick([&engine] { engine.Scenes().LoadScene(1); });
    // The brake pedal on screen is the kit's own; the loader holds it through the kit.
    loader->_beake = scene.CreateObject("KitBrakeControl");

    GameObject* empty = ui::Panel(scene, "GasRunTime", canvas, {390, 250, 500, 200});
    ui::Text(scene, "Message", empty, {20, 30, 460, 80}, "Out of fuel! Get to a gas station or wait for help.", 26);
    empty->SetActive(false);
    loader->GasRunTime = empty;
}

void BuildWorldScene(Scene& scene)
{
    scene.renderSettings.fog = true;
    scene.renderSettings.fogStart = 120;
    scene.renderSettings.fogEnd = 600;

    GameObject* camera = scene.CreateObject("Main Camera");
    camera->localPosition = {0, 4, -12};
    camera->localRotation = ChaseCamera::LookRotation(Vec3{0, 1, 8} - camera->localPosition);
    camera->AddComponent<Camera>()->farClipPlane = 800;
    camera->AddComponent<ChaseCamera>();

    GameObject* sun = scene.CreateObject("Directional Light");
    sun->localRotation = Quat::Euler(50, -30, 0);
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.1f;
    light->color = {1, 0.96f, 0.88f, 1};
    light->shadows = true;

    Block(scene, "Ground", MeshKind::Plane, {1000, 1, 1000}, {0, 0, 0}, Paint("Grass", {0.32f, 0.45f, 0.26f, 1}));
    Block(scene, "Road", MeshKind::RoadStrip, {10, 0, 600}, {0, 0.02f, 0}, Paint("Asphalt", Color::White()));
    const Color walls[] = {{0.75f, 0.7f, 0.62f, 1}, {0.55f, 0.6f, 0.68f, 1}, {0.8f, 0.55f, 0.45f, 1}};
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float height = 8.0f + float(i % 3) * 6.0f;
        Block(scene, "Block " + std::to_string(i), MeshKind::Box, {12, height, 14},
              {side * 16, height / 2, 20.0f + float(i / 2) * 26.0f}, Paint("Wall", walls[i % 3]));
    }
    auto chrome = Paint("Chrome", {0.8f, 0.1f, 0.12f, 1});
    chrome->SetFloat("_Metallic", 0.6f);
    chrome->SetFloat("_ReflectionIntensity", 0.8f);
    Block(scene, "Barrel", MeshKind::Cylinder, {1.2f, 1.6f, 1.2f}, {6, 0.8f, 8}, chrome);
    BuildDrivingLoader(scene);
}

} // namespace

void RegisterWorldScene(Engine& engine)
{
    RegisterCarModels(engine);
    engine.Scenes().Register(2, "City", BuildWorldScene);
}

} // namespace sg
