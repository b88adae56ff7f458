/*
 * Assembles the settings menu in code: a full-screen frame, sub-panels that each carry their own
 * tab column, and a separate shortage panel. The Setting component is the hub, since controls call
 * its handlers, mostly by name, and it receives pointers to the marks, sliders, labels and panels
 * built here. Its images and its frame must be in place before the first sub-panel is made,
 * because the builder reads them from it. The frame and the panels start hidden and are opened
 * through OpenSettingsPanels by index. The driving variant wraps the same build, adding the HUD
 * button, the adverts and the screenshot mode.
 */
#include "scenes/settings_menu.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "platform/scene.h"
#include "scenes/ad_placements.h"
#include "scenes/screenshot_mode.h"
#include "scenes/ui_builders.h"
#include "settings/english_mode.h"
#include "settings/music_player.h"
#include "settings/setting.h"
#include "world/rewarded_scene.h"

namespace sg {
namespace {

/// The sub-panels by index. Other screens open them by these numbers, so they never change meaning.
enum Panel { kGraphics, kSound, kControls, kCamera, kWorld, kLanguage, kPlayer, kMusic, kPanelCount = Setting::kShortagePanel + 1 };

// Both panels share the centre (640, 360), so the shortage panel sits in the middle of where the
// sub-panels stand: 140 + 500 and 290 + 350 across, 70 + 290 and 160 + 200 down.
constexpr UiRect kPanelRect{140, 70, 1000, 580};
constexpr UiRect kShortageRect{290, 160, 700, 400};
// Tabs end at 16 + 210 = 226, which leaves 24 before the content. The content and the option
// column both end at 980, 20 short of the panel's right edge, so a change to one start needs its
// width changed too.
constexpr float kContentX = 250;
constexpr float kContentWidth = 730;
constexpr float kOptionsX = 470;
constexpr float kOptionsWidth = 510;
constexpr Color kTab{0.2f, 0.24f, 0.32f, 1};

/// Camera slider ranges, metres.
constexpr float kHeightMin = 0.5f, kHeightMax = 5.0f;
constexpr float kDistanceMin = 3.0f, kDistanceMax = 12.0f;

// One button of an option row: its text and the arguments its click passes to the row's handler.
struct Option {
    const char* caption;
    std::vector<Arg> args;
};

// Lays out panels and rows for one Setting, holding both references without owning them. The
// setting needs its _panelSettings before SubPanel and its _selectImg before Options, as these are
// read at the time of the call.
class MenuBuilder {
public:
    MenuBuilder(Scene& scene, Setting& setting) : m_scene(scene), m_setting(setting) {}

    /// A sub-panel with the tab column on its left (every panel carries it, so the shortage
    /// panel, which has none, shows alone).
    GameObject* SubPanel(Panel index, const char* title)
    {
        GameObject* panel = ui::Panel(m_scene, "SettingsPanel" + std::to_string(index), m_setting._panelSettings, kPanelRect);
        struct Tab {
            Panel panel;
            const char* caption;
        };
        // The column is rebuilt for each panel, so the highlighted tab is fixed at build time and
        // needs no update when panels switch.
        static const Tab kTabs[] = {{kGraphics, "Graphics"}, {kSound, "Sound"},       {kControls, "Controls"},
                                    {kCamera, "Camera"},     {kWorld, "Weather"},     {kLanguage, "Language"},
                                    {kPlayer, "Player"},     {kMusic, "Music"}};
        float y = 16;
        for (const Tab& t : kTabs) {
            // Skipping happens before y moves on, so a left-out tab leaves no gap. With all eight,
            // the last tab runs from 450 to 504, just above the close button at 580 - 70 = 510; a
            // ninth would overlap it.
            if (t.panel == kMusic && !m_musicTab) continue;
            Button* tab = ui::MakeButton(m_scene, std::string("Tab") + std::to_string(t.panel), panel, {16, y, 210, 54}, t.caption,
                                         t.panel == index ? ui::kAccent : kTab);
            tab->OnClick(m_setting, "OpenSettingsPanels", {int(t.panel)});
            y += 62;
        }
        Button* close = ui::MakeButton(m_scene, "CloseBtn", panel, {16, kPanelRect.h - 70, 210, 54}, "Close");
        close->OnClick(m_setting, "CloseSettings");
        close->cancel = true;
        ui::Text(m_scene, "Title", panel, {kContentX, 14, kContentWidth, 50}, title, 34, Label::Align::Left);
        panel->SetActive(false);
        return panel;
    }

    /// A row of option buttons bound to `op`, each with a mark the menu highlights; `perLine`
    /// options share a line. Returns the row's height.
    float Options(GameObject* panel, float y, const char* title, const std::vector<Option>& options, const char* op,
                  std::vector<Image*>* group, int perLine = 0)
    {
        // With no perLine the whole row goes on one line. The options must then not be empty,
        // since perLine is a divisor below.
        if (perLine <= 0) perLine = int(options.size());
        ui::Text(m_scene, std::string(title), panel, {kContentX, y, kOptionsX - kContentX - 10, 60}, title, 24, Label::Align::Left);
        const float gap = 10;
        // The gaps are taken off first and the rest is shared: three on a line give (510 - 20) /
        // 3, about 163 each, and two give 250 each, at x 470 and 730.
        const float width = (kOptionsWidth - gap * float(perLine - 1)) / float(perLine);
        for (std::size_t i = 0; i < options.size(); ++i) {
            const float x = kOptionsX + float(int(i) % perLine) * (width + gap);
            const float line = float(int(i) / perLine) * 70;
            Button* b = ui::MakeButton(m_scene, std::string(title) + "Btn" + std::to_string(i), panel, {x, y + line, width, 60},
                                       options[i].caption);
            b->OnClick(m_setting, op, options[i].args);
            // The mark is a child of the button, so its place is relative to it: 18 + 24 + 18
            // fills the height of 60. It starts as unselected.
            Image* mark = ui::Icon(m_scene, "Mark", &b->gameObject(), {10, 18, 24, 24}, m_setting._selectImg);
            // Marks are appended in option order, so a mark's index is its option's index, which
            // need not equal the option's argument. The group is not cleared first.
            if (group) group->push_back(mark);
        }
        // Rounds up, so a part-filled line still counts: four options at two a line make (4 + 1) /
        // 2 = 2 lines and a height of 160, the last 20 being space before the next row.
        const int lines = (int(options.size()) + perLine - 1) / perLine;
        return float(lines) * 70 + 20;
    }

    // Adds a captioned slider that starts at its minimum and calls `changed` on the setting when
    // moved. The caller keeps the returned slider, because the handler gets no value.
    Slider* SliderRow(GameObject* panel, float y, const char* title, float minValue, float maxValue, void (Setting::*changed)())
    {
        ui::Text(m_scene, std::string(title), panel, {kContentX, y, kOptionsX - kContentX - 10, 60}, title, 24, Label::Align::Left);
        auto* slider = m_scene.CreateObject(std::string(title) + "Slider", panel)->AddComponent<Slider>();
        slider->rect = {kOptionsX, y + 10, kOptionsWidth, 40};
        slider->minValue = minValue;
        slider->maxValue = maxValue;
        // Set before the handler is attached and without notifying, so building the menu does not
        // run the setting's handler.
        slider->SetValueWithoutNotify(minValue);
        Setting* setting = &m_setting;
        // The new value is dropped here. The setting is captured as a plain pointer, so it has to
        // live for as long as the slider can fire.
        slider->OnValueChanged([setting, changed](float) { (setting->*changed)(); });
        return slider;
    }

    // A caption with a value label beside it; the label starts at "0" and is returned so that the
    // caller can hand it to the setting.
    Label* Total(GameObject* panel, float y, const char* title, const char* name)
    {
        ui::Text(m_scene, std::string(name) + "Caption", panel, {kContentX, y, 300, 50}, title, 26, Label::Align::Left);
        return ui::Text(m_scene, name, panel, {kContentX + 310, y, 400, 50}, "0", 30, Label::Align::Left);
    }

    // Must be set before the first SubPanel call: each panel fixes its tab column when it is
    // built, so a later change would leave earlier panels without the Music tab.
    bool m_musicTab = false;

private:
    Scene& m_scene;
    Setting& m_setting;
};

/// A triangle pointing right: the play symbol.
TexturePtr PlayPicture(int size, Color color)
{
    auto picture = std::make_shared<Texture>("PlaySymbol", size, size);
    picture->Fill(Color::Clear());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres, which keeps the shape symmetric about the middle row.
            const float fx = (float(x) + 0.5f) / float(size), fy = (float(y) + 0.5f) / float(size);
            // The upright edge is at 0.2 and the tip at 0.85. The half-height shrinks linearly
            // towards the tip: near the left edge it is 0.65 * 0.75, about 0.49, almost the full
            // picture, and at 0.85 it is zero.
            if (fx > 0.2f && fx < 0.85f && std::abs(fy - 0.5f) < (0.85f - fx) * 0.75f) picture->SetPixel(x, y, color);
        }
    return picture;
}

// Fills an existing sub-panel with the music controls, wires them to a new player and returns the
// same panel.
GameObject* BuildMusicPanel(Scene& scene, GameObject* panel)
{
    // Outside the hidden panel, so the player starts (and lists its folder) with the scene.
    GameObject* holder = scene.CreateObject("MusicPlayer");
    auto* player = holder->AddComponent<Music_Player>();
    player->audioSource = holder->AddComponent<AudioSource>();
    ui::Text(scene, "TrackCaption", panel, {kContentX, 84, 200, 50}, "Track", 24, Label::Align::Left);
    player->trackNameText = ui::Text(scene, "trackNameText", panel, {kOptionsX + 60, 84, kOptionsWidth - 60, 50}, "No track", 24,
                                     Label::Align::Left);
    // Despite its name, this is the object of a plain picture with no click handler.
    player->_playBtn = &ui::Icon(scene, "PlaySymbol", panel, {kOptionsX, 88, 42, 42}, PlayPicture(64, ui::kAccent))->gameObject();

    auto* onOff = scene.CreateObject("MusicOnToggle", panel)->AddComponent<Toggle>();
    onOff->rect = {kContentX, 160, 400, 60};
    onOff->caption = "Music player on";
    // The toggles hold a Ref and look the player up on each change, so a change after the player
    // is gone does nothing. The toggle's new state is not passed on to the player.
    Ref<Music_Player> self = player;
    onOff->OnValueChanged([self](bool) {
        if (Music_Player* p = self.get()) p->Pause();
    });
    player->_offBtn = onOff;

    // A transparent parent for the three transport controls, so one SetActive call shows or hides
    // them together. Their rectangles are relative to it.
    GameObject* buttons = ui::Panel(scene, "MusicButtons", panel, {kContentX, 240, kContentWidth, 70}, Color::Clear());
    ui::MakeButton(scene, "PrvBtn", buttons, {0, 0, 180, 64}, "Previous")->OnClick(*player, "Prv");
    ui::MakeButton(scene, "NxtBtn", buttons, {200, 0, 180, 64}, "Next")->OnClick(*player, "Nxt");
    auto* pause = scene.CreateObject("PauseToggle", buttons)->AddComponent<Toggle>();
    pause->rect = {400, 0, 300, 64};
    pause->caption = "Playing";
    pause->OnValueChanged([self](bool) {
        if (Music_Player* p = self.get()) p->PauseBtn();
    });
    player->_pause = pause;
    player->Buttons = buttons;
    buttons->SetActive(false);

    ui::Text(scene, "VolumeCaption", panel, {kContentX, 330, 200, 60}, "Volume", 24, Label::Align::Left);
    auto* volume = scene.CreateObject("VolumeSlider", panel)->AddComponent<Slider>();
    volume->rect = {kOptionsX, 340, kOptionsWidth, 40};
    // Full volume is set silently and before the handler is attached, so the player's Volume is
    // not called during the build.
    volume->SetValueWithoutNotify(1);
    volume->OnValueChanged(*player, "Volume");
    ui::MakeButton(scene, "ChooseMusicBtn", panel, {kContentX, 420, 300, 64}, "Choose music")->OnClick(*player, "LoadPath");
    return panel;
}

// Built directly instead of through SubPanel, as it has no tabs, but it hangs under the same frame
// and takes its own slot in SettingsPanels.
void BuildShortagePanel(Scene& scene, Setting& setting, GameObject* menu)
{
    GameObject* panel = ui::Panel(scene, "ShortagePanel", menu, kShortageRect);
    ui::Text(scene, "Title", panel, {40, 30, 620, 50}, "Not enough money", 34);
    ui::Text(scene, "Message", panel, {40, 100, 620, 150},
             "You do not have enough money or gems for this. Drive, drift and finish missions to earn more.", 24,
             Label::Align::Left);
    Button* close = ui::MakeButton(scene, "CloseBtn", panel, {225, 290, 250, 70}, "OK", ui::kAccent);
    close->OnClick(setting, "CloseSettings");
    close->cancel = true;
    panel->SetActive(false);
    setting.SettingsPanels[Setting::kShortagePanel] = panel;
}

} // namespace

// Builds in a fixed order: the setting with its parts and images, then the frame, then the panels.
// The returned component belongs to an object in the scene, not to the caller.
Setting& BuildSettingsMenu(Scene& scene, GameObject* canvas, const SettingsMenuParts& parts)
{
    // Created without a parent, so hiding the menu frame does not deactivate the object that
    // carries the setting.
    GameObject* holder = scene.CreateObject("Setting");
    auto* setting = holder->AddComponent<Setting>();
    setting->_camera = parts.camera;
    setting->Controlls = parts.controls;
    setting->MiniMap = parts.minimap;
    setting->ScreenShot = parts.screenShot;
    setting->_chooseRewardPnael = parts.chooseReward;
    // Needed before any option row, since the marks copy these pictures when they are made.
    setting->_selectImg = ui::RingPicture("SettingOff", 32, ui::kText);
    setting->_selectedImg = ui::DiscPicture("SettingOn", 32, ui::kAccent);
    setting->_luts = ScreenShotFilters()[0];
    // Off until the start sequence has applied the stored settings, so restoring them is silent.
    setting->_audioPlayer = holder->AddComponent<AudioSource>();
    setting->_audioPlayer->SetEnabled(false);
    setting->ClickSound = ui::Sound("Click", 0.2f);

    GameObject* menu = ui::Panel(scene, "SettingsMenu", canvas, ui::kFullScreen, ui::kBackdrop);
    setting->_panelSettings = menu;
    // Sized up front because the panels are stored by index, not appended; a slot stays null until
    // its panel is built.
    setting->SettingsPanels.assign(kPanelCount, nullptr);
    MenuBuilder b(scene, *setting);
    b.m_musicTab = true;

    GameObject* graphics = b.SubPanel(kGraphics, "Graphics");
    float y = 84;
    // y runs down the panel by the height of each row: quality at 84, colour effect at 174,
    // shadows at 264.
    y += b.Options(graphics, y, "Quality", {{"Low", {0}}, {"Medium", {1}}, {"High", {2}}}, "ChangeQuality", &setting->_graphicBtns);
    ui::Text(scene, "Colour effect", graphics, {kContentX, y, kOptionsX - kContentX - 10, 60}, "Colour effect", 24, Label::Align::Left);
    {
        // Built by hand because the two buttons call different handlers without arguments, while
        // Options binds one handler to the whole row. The marks still go in button order, on first
        // and off second.
        const float width = (kOptionsWidth - 10) / 2;
        const char* captions[] = {"On", "Off"};
        const char* ops[] = {"Effect", "EffectOff"};
        for (int i = 0; i < 2; ++i) {
            Button* button = ui::MakeButton(scene, "EffectBtn" + std::to_string(i), graphics,
                                            {kOptionsX + float(i) * (width + 10), y, width, 60}, captions[i]);
            button->OnClick(*setting, ops[i]);
            setting->_effectBtns.push_back(ui::Icon(scene, "Mark", &button->gameObject(), {10, 18, 24, 24}, setting->_selectImg));
        }
        // The same step as a one-line Options row, 70 + 20.
        y += 90;
    }
    ui::Text(scene, "Shadows", graphics, {kContentX, y, kOptionsX - kContentX - 10, 60}, "Shadows", 24, Label::Align::Left);
    auto* shadows = scene.CreateObject("ShadowsToggle", graphics)->AddComponent<Toggle>();
    shadows->rect = {kOptionsX, y, kOptionsWidth, 60};
    shadows->caption = "Shadows on";
    // Only a stored value of exactly 1 shows as on. It is set without notifying, so opening the
    // scene does not run the Shadow handler.
    shadows->SetIsOnWithoutNotify(scene.GetEngine().Store().GetInt(keys::kShadows) == 1);
    shadows->OnValueChanged(*setting, "Shadow");
    setting->SettingsPanels[kGraphics] = graphics;

    GameObject* sound = b.SubPanel(kSound, "Sound");
    b.Options(sound, 84, "Sound", {{"On", {true}}, {"Off", {false}}}, "Sounds", &setting->_soundBtns);
    setting->SettingsPanels[kSound] = sound;

    GameObject* controls = b.SubPanel(kControls, "Controls");
    y = 84;
    y += b.Options(controls, y, "Steering", {{"Buttons", {0}}, {"Tilt", {1}}, {"Wheel", {2}}, {"Joystick", {3}}}, "ChangeControlType",
                   &setting->ControlType, 2);
    y += b.Options(controls, y, "Gears", {{"Automatic", {0}}, {"Manual", {1}}}, "GearlType", &setting->GearImg);
    y += b.Options(controls, y, "Pedals", {{"Pedals", {0}}, {"Buttons", {1}}}, "GasPedalType", &setting->GasBtnImg);
    // The two-line steering row takes 160 and the next two rows 90 each, so this one starts at
    // 424. Its second line ends at 424 + 70 + 60 = 554, inside the panel's 580, with no room for
    // another row.
    b.Options(controls, y, "Handling", {{"Default", {0}}, {"Drift", {1}}, {"Racing", {2}}, {"Arcade", {3}}}, "ChangeDriveType",
              &setting->DriveType, 2);
    setting->SettingsPanels[kControls] = controls;

    GameObject* camera = b.SubPanel(kCamera, "Camera");
    setting->CameraHeight = b.SliderRow(camera, 84, "Height", kHeightMin, kHeightMax, &Setting::ChangeCameraHS);
    setting->CameraDistance = b.SliderRow(camera, 174, "Distance", kDistanceMin, kDistanceMax, &Setting::ChangeCameraDistance);
    setting->SettingsPanels[kCamera] = camera;

    GameObject* world = b.SubPanel(kWorld, "Weather and traffic");
    y = 84;
    y += b.Options(world, y, "Time and weather",
                   {{"Day", {0}}, {"Night", {1}}, {"Noon", {2}}, {"Afternoon", {3}}, {"Rain", {4}}, {"Snow", {5}}}, "setWeather",
                   &setting->_weatherBtns, 3);
    b.Options(world, y, "Traffic", {{"On", {0}}, {"Off", {1}}, {"Empty", {2}}}, "setTraffic", &setting->_trafficBtns);
    setting->SettingsPanels[kWorld] = world;

    GameObject* language = b.SubPanel(kLanguage, "Language");
    {
        // These marks stay local and are not given to the setting, so they show the language in
        // force when the menu was built.
        std::vector<Image*> marks;
        // Each language is named in itself, whatever the language on screen.
        b.Options(language, 84, "Language", {{"English", {1}}, {"\u0641\u0627\u0631\u0633\u06cc", {0}}}, "Language", &marks);
        // The first button is English, though its argument is 1. In English mode the test holds
        // for index 0; otherwise it holds for index 1, so exactly one of the two is marked.
        for (std::size_t i = 0; i < marks.size(); ++i) marks[i]->sprite = (i == 0) == EnglishMode() ? setting->_selectedImg : setting->_selectImg;
    }
    setting->SettingsPanels[kLanguage] = language;

    GameObject* player = b.SubPanel(kPlayer, "Player");
    setting->drift = b.Total(player, 84, "Drift total", "DriftTotal");
    setting->money = b.Total(player, 144, "Money", "MoneyTotal");
    setting->Gem = b.Total(player, 204, "Gems", "GemTotal");
    ui::MakeButton(scene, "RestartBtn", player, {kContentX, 300, 240, 64}, "Restart")->OnClick(*setting, "Restart");
    ui::MakeButton(scene, "QuitBtn", player, {kContentX + 260, 300, 240, 64}, "Quit game")->OnClick(*setting, "Exit");
    setting->SettingsPanels[kPlayer] = player;

    setting->SettingsPanels[kMusic] = BuildMusicPanel(scene, b.SubPanel(kMusic, "Music"));

    BuildShortagePanel(scene, *setting, menu);
    menu->SetActive(false);
    return *setting;
}

// Wraps the shared menu for a driving scene. The minimap and screenShot parts are left null here,
// and chooseReward is too when the scene has no RewardedScene.
Setting& BuildDrivingSettingsMenu(Scene& scene, GameObject* hud, Camera* camera)
{
    SettingsMenuParts parts;
    parts.camera = camera;
    parts.controls = hud;
    if (auto* services = scene.FindObjectOfType<RewardedScene>(true)) parts.chooseReward = services->_chooseReward;
    // The driving screen's adverts go with it.
    BuildDrivingAdverts(scene, hud);
    // The menu becomes a sibling of the HUD where it can, so that hiding the HUD does not hide the
    // menu with it. A HUD without a parent serves as the canvas itself.
    GameObject* canvas = hud->Parent() ? hud->Parent() : hud;
    Setting& setting = BuildSettingsMenu(scene, canvas, parts);
    // Panel 0 is kGraphics, so the menu opens on the graphics settings.
    ui::MakeButton(scene, "SettingsBtn", hud, {420, 16, 130, 52}, "Settings")->OnClick(setting, "OpenSettingsPanels", {0});
    BuildDrivingScreenShot(scene, canvas, hud, setting, camera);
    return setting;
}

} // namespace sg
