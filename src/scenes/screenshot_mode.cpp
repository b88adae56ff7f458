/*
 * Computes the colour filters of screenshot mode as lookup tables and builds the mode's controls
 * round one ScreenShot component. BuildScreenShotMode creates that component, hands it the camera,
 * filters, logo, notice and control panel, and returns it so that the caller can bind its own Back
 * button. The hub passes in a panel it already has; the driving screen goes through
 * BuildDrivingScreenShot, which makes the panel and ties it to the settings.
 */
#include "scenes/screenshot_mode.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/ui_builders.h"
#include "settings/screen_shot.h"
#include "settings/setting.h"

namespace sg {
namespace {

// Sixteen steps per channel give 4096 graded colours.
constexpr int kLutSize = 16;

/// A 256 x 16 strip of 16 slices: blue picks the slice, red runs across it, green down it.
TexturePtr Lut(std::string name, const std::function<Color(Color)>& grade)
{
    auto lut = std::make_shared<Texture>(std::move(name), kLutSize * kLutSize, kLutSize);
    for (int b = 0; b < kLutSize; ++b)
        for (int g = 0; g < kLutSize; ++g)
            for (int r = 0; r < kLutSize; ++r) {
                // Dividing by 15, not 16, makes the last step exactly 1, so pure white and full
                // colours are in the table.
                const Color in{float(r) / (kLutSize - 1), float(g) / (kLutSize - 1), float(b) / (kLutSize - 1), 1};
                Color out = grade(in);
                // Grades may leave the range: Warm turns a red of 1 into 1.15, which is cut back
                // to 1.
                out = {Clamp01(out.r), Clamp01(out.g), Clamp01(out.b), 1};
                // For example, blue 2, red 5 and green 3 go to column 2 * 16 + 5 = 37, row 3.
                lut->SetPixel(b * kLutSize + r, g, out);
            }
    return lut;
}

// The weights add up to 1, so a grey keeps its brightness.
float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

/// The game's name in big letters: the logo on every picture.
GameObject* Logo(Scene& scene, GameObject* canvas)
{
    GameObject* logo = ui::Panel(scene, "Logo", canvas, {980, 20, 280, 70}, {0, 0, 0, 0.45f});
    Label* name = ui::Text(scene, "LogoText", logo, {0, 0, 280, 70}, "Street Garage", 32);
    name->color = ui::kAccent;
    logo->SetActive(false);
    return logo;
}

} // namespace

// The order matters, as a filter is known by its index.
std::vector<TexturePtr> ScreenShotFilters()
{
    return {Lut("GarageLook", [](Color c) { return Color{c.r * 1.04f, c.g * 1.0f, c.b * 0.97f, 1}; }),
            Lut("Warm", [](Color c) { return Color{c.r * 1.12f + 0.03f, c.g * 1.02f, c.b * 0.82f, 1}; }),
            Lut("Cold", [](Color c) { return Color{c.r * 0.85f, c.g * 0.98f, c.b * 1.15f + 0.03f, 1}; }),
            Lut("Mono", [](Color c) {
                const float l = Luma(c);
                return Color{l, l, l, 1};
            }),
            Lut("Sepia", [](Color c) {
                // White becomes (1.12, 0.93, 0.68) before the cut, and black a faint brown (0.05,
                // 0.03, 0).
                const float l = Luma(c);
                return Color{l * 1.07f + 0.05f, l * 0.9f + 0.03f, l * 0.68f, 1};
            })};
}

ScreenShot& BuildScreenShotMode(Scene& scene, GameObject* canvas, GameObject* panel, Camera* camera)
{
    // On an object of its own that stays shown: its capture routine outlives the hidden controls.
    auto* shot = scene.CreateObject("ScreenShotManager")->AddComponent<ScreenShot>();
    shot->CameraFilter = camera;
    shot->Filters = ScreenShotFilters();
    shot->Ui = panel;
    shot->Logo = Logo(scene, canvas);
    GameObject* bar = ui::Panel(scene, "ScreenShotControls", panel, {200, 0, 1040, 80}, {0.05f, 0.06f, 0.09f, 0.8f});
    // The argument gives the direction: false for the previous filter, true for the next.
    ui::MakeButton(scene, "PrevFilterBtn", bar, {10, 8, 64, 64}, "<")->OnClick(*shot, "changeFilter", {false});
    ui::Text(scene, "FilterCaption", bar, {80, 8, 120, 64}, "Filter", 24);
    ui::MakeButton(scene, "NextFilterBtn", bar, {206, 8, 64, 64}, ">")->OnClick(*shot, "changeFilter", {true});
    ui::Text(scene, "FovCaption", bar, {290, 8, 150, 64}, "Zoom", 24);
    auto* fov = scene.CreateObject("FovSlider", bar)->AddComponent<Slider>();
    fov->rect = {440, 20, 300, 40};
    fov->minValue = 20;
    fov->maxValue = 90;
    // Set without notifying, so building the slider doesn't move the camera; with no camera it
    // starts at 60.
    fov->SetValueWithoutNotify(camera ? camera->fieldOfView : 60);
    fov->OnValueChanged(*shot, "SetFovCam");
    ui::MakeButton(scene, "ShutterBtn", bar, {770, 8, 260, 64}, "Take photo", ui::kAccent)->OnClick(*shot, "TakeScreenShot");
    // Placed under the canvas, not the panel, so it can show while the controls are hidden.
    Label* saved = ui::Text(scene, "SavedTxt", canvas, {240, 540, 800, 50}, "", 24);
    saved->gameObject().SetActive(false);
    shot->savedText = saved;
    return *shot;
}

// The panel hangs on the canvas beside the HUD, not in it, so either can be hidden without the
// other. Back has two handlers: one for the screenshot component, one for the settings, which get
// the panel's pointer here.
void BuildDrivingScreenShot(Scene& scene, GameObject* canvas, GameObject* hud, Setting& setting, Camera* camera)
{
    GameObject* panel = ui::Panel(scene, "ScreenShot", canvas, {20, 620, 200, 80}, Color::Clear());
    ScreenShot& shot = BuildScreenShotMode(scene, canvas, panel, camera);
    Button* back = ui::MakeButton(scene, "ScreenShotBackBtn", panel, {0, 5, 170, 70}, "Back");
    back->OnClick(shot, "Back");
    back->OnClick(setting, "CloseScreenShot");
    panel->SetActive(false);
    setting.ScreenShot = panel;
    ui::MakeButton(scene, "PhotoBtn", hud, {20, 364, 160, 52}, "Photo")->OnClick(setting, "OpenScreenShot");
}

} // namespace sg
