#include "scenes/hub_customise.h"

#include <string>
#include <vector>

#include "core/ui_manager.h"
#include "core/wallet.h"
#include "customise/camera_garage.h"
#include "customise/cine_touch.h"
#include "customise/customize_panel.h"
#include "customise/suspension_workshop.h"
#include "customise/touch_field.h"
#include "customise/wheel_transform_slider.h"
#include "platform/engine.h"
#include "platform/kits/orbit_rig.h"
#include "scenes/ui_builders.h"

namespace sg {
namespace {

constexpr Color kClear{0, 0, 0, 0};
constexpr Color kGroup{0.1f, 0.12f, 0.17f, 0.85f};

/// Touch and mouse turn the orbit: a drag across the screen turns the car about half a turn, a
/// drag down the screen goes from the lowest to the highest orbit.
constexpr float kSensitivityX = 0.04f;
constexpr float kSensitivityY = 0.06f;

GameObject* Group(Scene& scene, std::string name, GameObject* parent, UiRect rect = ui::kFullScreen, Color color = kClear)
{
    return ui::Panel(scene, std::move(name), parent, rect, color);
}

Button* Btn(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string caption, Color color = {0.25f, 0.3f, 0.4f, 1})
{
    return ui::MakeButton(scene, std::move(name), parent, rect, std::move(caption), color);
}

/// The garage's camera rig: the hub's showroom camera, the orbit round the car and the orbit
/// inside it, each turned by the touch area.
CameraGarage& BuildCameraRig(Scene& scene, UiManager& hub, TouchField& touch)
{
    GameObject* rig = hub.camera;
    auto* garage = rig->AddComponent<CameraGarage>();
    garage->_cameraFixed = rig->FindChild("Main Camera");

    auto orbit = [&](const char* name, float distance) {
        GameObject* o = scene.CreateObject(name, rig);
        auto* cam = o->AddComponent<Camera>();
        cam->fieldOfView = distance > 0 ? 50.0f : 70.0f;
        cam->nearClipPlane = distance > 0 ? 0.3f : 0.05f;
        auto* orbitRig = o->AddComponent<OrbitRig>();
        orbitRig->distance = distance;
        orbitRig->SetHorizontalAxis(35);
        auto* turn = o->AddComponent<CineTouch>();
        turn->cineCam = orbitRig;
        turn->touchField = &touch;
        turn->SenstivityX = kSensitivityX;
        turn->SenstivityY = kSensitivityY;
        o->SetActive(false);
        return o;
    };
    garage->_freeLookCamera = orbit("FreeLookCamera", 6.5f);
    garage->_freeLookInterior = orbit("FreeLookInterior", 0);
    return *garage;
}

void BuildPaint(Scene& scene, GameObject* root, CustomizePanel& panel)
{
    GameObject* pnl = Group(scene, "ColorPnl", root);
    panel.ColorPnl = pnl;
    GameObject* slots = Group(scene, "PaintSlots", pnl, {20, 170, 230, 470}, kGroup);
    ui::Text(scene, "Title", slots, {0, 6, 230, 36}, "Paint", 26);
    struct Slot {
        const char* caption;
        int slot;
    };
    const Slot list[] = {{"Body", 4}, {"Rims", 1}, {"Trim", 0}, {"Windows", 2}, {"Interior", 3},
                         {"Underglow", 5}, {"Head lamps", 6}, {"Tail lamps", 7}};
    float y = 48;
    for (const Slot& s : list) {
        Btn(scene, std::string("Slot") + std::to_string(s.slot), slots, {12, y, 206, 46}, s.caption)
            ->OnClick(panel, "ChangePartColor", {s.slot});
        y += 52;
    }

    // The options of the slot being painted, under the picker on the right.
    GameObject* options = Group(scene, "PaintOptions", pnl, {950, 420, 310, 290}, kGroup);
    panel.OneColor = Group(scene, "OneColor", options, {0, 0, 310, 60});
    Btn(scene, "TwoColorBtn", panel.OneColor, {10, 8, 290, 44}, "Two colours")->OnClick(panel, "OneColorOrTwo", {1});
    panel.TwoColor = Group(scene, "TwoColor", options, {0, 0, 310, 60});
    Btn(scene, "MainColorBtn", panel.TwoColor, {10, 8, 96, 44}, "Main")->OnClick(panel, "ChangeSecondColor", {0});
    Btn(scene, "SecondColorBtn", panel.TwoColor, {110, 8, 96, 44}, "Second")->OnClick(panel, "ChangeSecondColor", {1});
    Btn(scene, "OneColorBtn", panel.TwoColor, {210, 8, 90, 44}, "One")->OnClick(panel, "OneColorOrTwo", {0});
    panel.TwoColor->SetActive(false);

    panel.BodyReflect = Group(scene, "BodyReflect", options, {0, 64, 310, 70});
    ui::Text(scene, "Caption", panel.BodyReflect, {10, 0, 290, 28}, "Reflection", 20, Label::Align::Left);
    Slider* reflect = ui::Bar(scene, "ReflectSlider", panel.BodyReflect, {10, 34, 290, 26}, 0, 1);
    reflect->interactable = true;
    reflect->OnValueChanged(panel, "ChangeMatReflect");

    panel.Reflects = Group(scene, "Reflects", options, {0, 140, 310, 140});
    ui::Text(scene, "Caption", panel.Reflects, {10, 0, 290, 28}, "Finish", 20, Label::Align::Left);
    const char* finishes[] = {"Chrome", "Gold", "Ice", "Rose", "Mint", "Satin"};
    for (int i = 0; i < 6; ++i)
        Btn(scene, std::string("Matcap") + std::to_string(i), panel.Reflects, {10 + 100.0f * float(i % 3), 34 + 50.0f * float(i / 3), 92, 44},
            finishes[i])
            ->OnClick(panel, "ChangeMatReflect", {i});

    panel.WindowCutoff = Group(scene, "WindowCutoff", options, {0, 0, 310, 80});
    ui::Text(scene, "Caption", panel.WindowCutoff, {10, 6, 290, 28}, "Tint", 20, Label::Align::Left);
    Slider* tint = ui::Bar(scene, "CutoffSlider", panel.WindowCutoff, {10, 40, 290, 26}, 0.1f, 1);
    tint->interactable = true;
    tint->OnValueChanged(panel, "ChangeGlassCutoff");
    panel.WindowCutoff->SetActive(false);
    pnl->SetActive(false);
}

/// Per-wheel ride heights with hops, and the two wheel spacers; each with its 3-gem save, which
/// appears once something was changed.
void BuildSuspension(Scene& scene, GameObject* root, CustomizePanel& panel, SuspensionWorkshop& workshop, WheelTransformSlider& spacers)
{
    GameObject* pnl = Group(scene, "SuspensionPnl", root, {20, 170, 420, 530}, kGroup);
    panel.SuspensionPnl = pnl;
    ui::Text(scene, "Title", pnl, {0, 6, 420, 36}, "Wheels and ride height", 26);

    ui::Text(scene, "SpacerCaption", pnl, {16, 48, 388, 28}, "Wheel spacers", 22, Label::Align::Left);
    ui::Text(scene, "FrontCaption", pnl, {16, 82, 70, 30}, "Front", 20, Label::Align::Left);
    Slider* front = ui::Bar(scene, "FrontSpacer", pnl, {90, 84, 310, 26}, -0.05f, 0.12f);
    ui::Text(scene, "RearCaption", pnl, {16, 120, 70, 30}, "Rear", 20, Label::Align::Left);
    Slider* rear = ui::Bar(scene, "RearSpacer", pnl, {90, 122, 310, 26}, -0.05f, 0.12f);
    Button* saveSpacer = Btn(scene, "SaveSpacerBtn", pnl, {156, 156, 248, 46}, "Save spacers (3 gems)", ui::kAccent);
    saveSpacer->OnClick(panel, "SaveSpacer");
    panel._saveSpacer = &saveSpacer->gameObject();
    for (Slider* s : {front, rear}) {
        s->interactable = true;
        s->OnValueChanged([o = panel._saveSpacer](float) { o->SetActive(true); });
    }
    spacers.FrontSlider = front;
    spacers.RearSlider = rear;
    front->OnValueChanged(spacers, "SetFrontWheelsTransform");
    rear->OnValueChanged(spacers, "SetRearWheelsTransform");

    ui::Text(scene, "HeightCaption", pnl, {16, 214, 388, 28}, "Ride height (hydraulics)", 22, Label::Align::Left);
    struct Corner {
        const char* name;
        const char* caption;
        const char* up;
        const char* down;
        float x, y;
    };
    const Corner corners[] = {
        {"FL", "Front L", "SetFrontLEFTSuspensionDistancesHigh", "SetFrontLeftSuspensionDistancesDown", 16, 250},
        {"FR", "Front R", "SetFrontRIGHTSuspensionDistancesHigh", "SetFrontRIGHTSuspensionDistancesDown", 216, 250},
        {"RL", "Rear L", "SetREARLEFTSuspensionDistancesHigh", "SetREARLEFTSuspensionDistancesDown", 16, 316},
        {"RR", "Rear R", "SetREARRIGHTSuspensionDistancesHigh", "SetREARRIGHTSuspensionDistancesDown", 216, 316}};
    std::vector<Button*> changes;
    for (const Corner& c : corners) {
        ui::Text(scene, std::string(c.name) + "Caption", pnl, {c.x, c.y, 72, 56}, c.caption, 18, Label::Align::Left);
        Button* up = Btn(scene, std::string(c.name) + "Up", pnl, {c.x + 72, c.y + 4, 58, 48}, "Up");
        Button* down = Btn(scene, std::string(c.name) + "Down", pnl, {c.x + 132, c.y + 4, 58, 48}, "Down");
        up->OnClick(workshop, c.up);
        down->OnClick(workshop, c.down);
        changes.push_back(up);
        changes.push_back(down);
    }
    ui::Text(scene, "HopCaption", pnl, {16, 384, 60, 48}, "Hop", 20, Label::Align::Left);
    const char* hops[][2] = {{"Front", "FrontHidro"}, {"Rear", "RearHidro"}, {"Left", "LeftHidro"}, {"Right", "RighttHidro"}};
    float x = 80;
    for (const auto& h : hops) {
        Btn(scene, std::string("Hop") + h[0], pnl, {x, 384, 80, 48}, h[0])->OnClick(workshop, h[1]);
        x += 86;
    }
    Button* saveSuspension = Btn(scene, "SaveSuspensionBtn", pnl, {152, 460, 252, 54}, "Save ride height (3 gems)", ui::kAccent);
    saveSuspension->OnClick(panel, "SaveSuspension");
    panel._saveSuspension = &saveSuspension->gameObject();
    for (Button* b : changes) b->OnClick([o = panel._saveSuspension] { o->SetActive(true); });
    pnl->SetActive(false);
}

} // namespace

void BuildHubCustomise(Scene& scene, GameObject* canvas, UiManager& hub)
{
    Engine& engine = scene.GetEngine();
    auto* wallet = scene.FindObjectOfType<Wallet>(true);

    GameObject* root = Group(scene, "CustomShop", canvas);
    hub.CustomShop = root;
    // The touch area lies under every control of the screen, so a drag that starts on the car
    // turns the camera and a press on a button does not.
    auto* touch = scene.CreateObject("TouchField", root)->AddComponent<TouchField>();
    touch->rect = {0, 80, 1280, 640};
    CameraGarage& garage = BuildCameraRig(scene, hub, *touch);

    GameObject* holder = scene.CreateObject("CustomStart");
    hub.CustomStart = holder;
    auto* panel = holder->AddComponent<CustomizePanel>();
    panel->PanelRoot = root;
    panel->camera = &garage;
    panel->PriceTXT = wallet;
    panel->BC = engine.services.colorPicker;
    panel->Player = holder->AddComponent<AudioSource>();
    panel->OpenSound = ui::Sound("Open", 0.3f);
    panel->BackSound = ui::Sound("Back", 0.3f);
    panel->BuySound = ui::Sound("Buy", 0.6f);
    panel->FailSound = ui::Sound("Fail", 0.5f);
    auto* workshop = scene.CreateObject("SuspensionWorkshop")->AddComponent<SuspensionWorkshop>();
    auto* spacers = holder->AddComponent<WheelTransformSlider>();
    spacers->customizePanel = panel;
    panel->wheelTransform = spacers;

    // The main view: part buttons over the car, the screens along the bottom, Close.
    GameObject* main = Group(scene, "MainButtons", root);
    panel->MainButtons = main;
    hub._customBtns = main;
    panel->_exteriorButtons = Group(scene, "ExteriorButtons", main);
    panel->_interiorButtons = Group(scene, "InteriorButtons", main);
    panel->_interiorButtons->SetActive(false);
    GameObject* bar = Group(scene, "UiButtons", main, {0, 630, 1280, 90}, kGroup);
    panel->_uiButtons = bar;
    struct Entry {
        const char* name;
        const char* caption;
        const char* op;
        std::vector<Arg> args;
    };
    const Entry entries[] = {{"PaintBtn", "Paint", "OpenPnl", {std::string("ColorPnl")}},
                             {"WheelsBtn", "Wheels", "OpenSuspensions", {}},
                             {"InsideBtn", "Inside", "HoodCamera", {}},
                             {"LightsOnBtn", "Lights on", "LightsOn", {}},
                             {"LightsOffBtn", "Lights off", "LightsOff", {}}};
    float x = 200;
    for (const Entry& e : entries) {
        Btn(scene, e.name, bar, {x, 14, 150, 62}, e.caption)->OnClick(*panel, e.op, e.args);
        x += 160;
    }
    Button* close = Btn(scene, "CloseBtn", main, {20, 96, 150, 56}, "Close");
    // Leaving the screen drops unsaved workshop changes, as the back operation does.
    close->OnClick(*panel, "BackBtn");
    close->OnClick(hub, "Btn_Back");
    panel->CloseButton = &close->gameObject();

    Button* back = Btn(scene, "BackBtn", root, {20, 96, 150, 56}, "Back");
    back->OnClick(*panel, "BackBtn");
    panel->BackButton = &back->gameObject();
    back->gameObject().SetActive(false);

    BuildPaint(scene, root, *panel);
    BuildSuspension(scene, root, *panel, *workshop, *spacers);
    root->SetActive(false);
}

} // namespace sg
