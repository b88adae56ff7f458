/*
 * Builds the whole customising screen and ties it to the objects that run it. BuildHubCustomise is
 * the entry point: it makes the camera rig and the CustomizePanel, then passes the panel to the
 * catalogue, hotspot, plate, sticker, paint and suspension builders, which store what they make in
 * its fields. Buttons and sliders mostly reach their targets by operation name, so a rename there
 * has to be matched by the text here. Order counts: objects made later lie over earlier ones, and
 * the groups and bars have to exist before controls are put on them. The screen ends switched off
 * and is handed to the hub through its fields.
 */
#include "scenes/hub_customise.h"

#include <map>
#include <string>
#include <vector>

#include "garage/ui_manager.h"
#include "core/text_price.h"
#include "core/wallet.h"
#include "customise/btn_pos.h"
#include "customise/button3d.h"
#include "customise/camera_garage.h"
#include "customise/cine_touch.h"
#include "customise/customize_panel.h"
#include "customise/plate_changer.h"
#include "customise/position_button.h"
#include "customise/suspension_workshop.h"
#include "customise/test_drive.h"
#include "customise/touch_field.h"
#include "customise/wheel_transform_slider.h"
#include "garage/buy_item_ui.h"
#include "garage/ch_script.h"
#include "garage/customize_btns.h"
#include "platform/mirroring.h"
#include "platform/engine.h"
#include "platform/kits/orbit_rig.h"
#include "scenes/car_parts.h"
#include "scenes/car_stickers.h"
#include "scenes/ui_builders.h"

namespace sg {
namespace {

// Fully transparent, so a group made with the default colour only gathers its children and can be
// switched on or off as one.
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kGroup{0.1f, 0.12f, 0.17f, 0.85f};
// Dark and partly see-through: laid over an arrow, it dims the button while still letting it be
// seen.
constexpr Color kCover{0.05f, 0.05f, 0.08f, 0.75f};
constexpr Color kMark{0.15f, 0.55f, 0.25f, 1};
constexpr Color kFloat{0.15f, 0.45f, 0.75f, 0.9f};

/// Touch and mouse turn the orbit: a drag across the screen turns the car about half a turn, a
/// drag down the screen goes from the lowest to the highest orbit.
constexpr float kSensitivityX = 0.04f;
constexpr float kSensitivityY = 0.06f;

// A child's rect counts from its parent's corner, not from the screen's: an item at x 10 in a
// group at x 950 shows at x 960.
GameObject* Group(Scene& scene, std::string name, GameObject* parent, UiRect rect = ui::kFullScreen, Color color = kClear)
{
    return ui::Panel(scene, std::move(name), parent, rect, color);
}

// Hands back the button so that OnClick can be chained on it, or its object kept for showing and
// hiding.
Button* Btn(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string caption, Color color = {0.25f, 0.3f, 0.4f, 1})
{
    return ui::MakeButton(scene, std::move(name), parent, rect, std::move(caption), color);
}

/// The garage's camera rig: the hub's showroom camera, the orbit round the car and the orbit
/// inside it, each turned by the touch area.
CameraGarage& BuildCameraRig(Scene& scene, UiManager& hub, TouchField& touch)
{
    // The hub's camera is used without a check, so it has to be set before this screen is built.
    // The new orbits become its children beside "Main Camera".
    GameObject* rig = hub.camera;
    auto* garage = rig->AddComponent<CameraGarage>();
    garage->_cameraFixed = rig->FindChild("Main Camera");

    // The distance also picks the kind of view: above zero is the orbit round the car, zero the
    // one inside it. So 6.5 gives a 50 degree view starting 35 degrees round, and 0 gives a 70
    // degree view starting straight ahead.
    auto orbit = [&](const char* name, float distance) {
        GameObject* o = scene.CreateObject(name, rig);
        auto* cam = o->AddComponent<Camera>();
        cam->fieldOfView = distance > 0 ? 50.0f : 70.0f;
        // Inside the car the dashboard and pillars are very near the lens; a near plane of 0.3
        // there would cut them away.
        cam->nearClipPlane = distance > 0 ? 0.3f : 0.05f;
        auto* orbitRig = o->AddComponent<OrbitRig>();
        orbitRig->distance = distance;
        // Round the car: from the front quarter. Inside: from the driver's seat through the
        // windscreen, a little down, over the steering wheel.
        orbitRig->SetHorizontalAxis(distance > 0 ? 35.0f : 0.0f);
        if (distance <= 0) orbitRig->SetVerticalAxis(0.45f);
        auto* turn = o->AddComponent<CineTouch>();
        turn->cineCam = orbitRig;
        // Both orbits read the same touch area, so a drag means the same thing in either view.
        turn->touchField = &touch;
        turn->SenstivityX = kSensitivityX;
        turn->SenstivityY = kSensitivityY;
        // Both orbits start off, which leaves the rig on the fixed showroom camera.
        o->SetActive(false);
        return o;
    };
    garage->_freeLookCamera = orbit("FreeLookCamera", 6.5f);
    garage->_freeLookInterior = orbit("FreeLookInterior", 0);
    return *garage;
}

// Puts the slot list on the left and the options of the chosen slot on the right. OneColor,
// TwoColor and WindowCutoff begin at the same corner of the options group, so they are
// alternatives; of the three, OneColor alone starts visible.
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
    // The number is what ChangePartColor receives, not the row: "Body" is the first row but passes
    // 4. Rows can be reordered freely as long as each caption keeps its number.
    const Slot list[] = {{"Body", 4}, {"Rims", 1}, {"Trim", 0}, {"Windows", 2}, {"Interior", 3},
                         {"Underglow", 5}, {"Head lamps", 6}, {"Tail lamps", 7}};
    // Eight rows at a step of 52 put the last at y 412, ending at 458 in a group 470 high, so a
    // ninth row needs a taller group.
    float y = 48;
    for (const Slot& s : list) {
        Btn(scene, std::string("Slot") + std::to_string(s.slot), slots, {12, y, 206, 46}, s.caption)
            ->OnClick(panel, "ChangePartColor", {s.slot});
        y += 52;
    }

    // The options of the slot being painted, under the picker on the right.
    GameObject* options = Group(scene, "PaintOptions", pnl, {950, 420, 310, 290}, kGroup);
    panel.OneColor = Group(scene, "OneColor", options, {0, 0, 310, 60});
    // The argument is the mode to change to: 1 here opens the two-colour row, and the "One" button
    // in that row passes 0 to come back.
    Btn(scene, "TwoColorBtn", panel.OneColor, {10, 8, 290, 44}, "Two colours")->OnClick(panel, "OneColorOrTwo", {1});
    panel.TwoColor = Group(scene, "TwoColor", options, {0, 0, 310, 60});
    Btn(scene, "MainColorBtn", panel.TwoColor, {10, 8, 96, 44}, "Main")->OnClick(panel, "ChangeSecondColor", {0});
    Btn(scene, "SecondColorBtn", panel.TwoColor, {110, 8, 96, 44}, "Second")->OnClick(panel, "ChangeSecondColor", {1});
    Btn(scene, "OneColorBtn", panel.TwoColor, {210, 8, 90, 44}, "One")->OnClick(panel, "OneColorOrTwo", {0});
    panel.TwoColor->SetActive(false);

    panel.BodyReflect = Group(scene, "BodyReflect", options, {0, 64, 310, 70});
    ui::Text(scene, "Caption", panel.BodyReflect, {10, 0, 290, 28}, "Reflection", 20, Label::Align::Left);
    Slider* reflect = ui::Bar(scene, "ReflectSlider", panel.BodyReflect, {10, 34, 290, 26}, 0, 1);
    // Bars are made interactable by hand wherever the player is to drag them.
    reflect->interactable = true;
    // The finish buttons below call this same operation with a fixed index from 0 to 5, while the
    // slider calls it on a change of value, so altering the operation affects both controls.
    reflect->OnValueChanged(panel, "ChangeMatReflect");

    panel.Reflects = Group(scene, "Reflects", options, {0, 140, 310, 140});
    ui::Text(scene, "Caption", panel.Reflects, {10, 0, 290, 28}, "Finish", 20, Label::Align::Left);
    const char* finishes[] = {"Chrome", "Gold", "Ice", "Rose", "Mint", "Satin"};
    // Three to a row: for i = 4 the column is 4 % 3 = 1 and the row 4 / 3 = 1, which gives x 110
    // and y 84.
    for (int i = 0; i < 6; ++i)
        Btn(scene, std::string("Matcap") + std::to_string(i), panel.Reflects, {10 + 100.0f * float(i % 3), 34 + 50.0f * float(i / 3), 92, 44},
            finishes[i])
            ->OnClick(panel, "ChangeMatReflect", {i});

    // Taller than the one-colour row: at 80 high it reaches into BodyReflect, which starts at 64,
    // so the two are not meant to show together.
    panel.WindowCutoff = Group(scene, "WindowCutoff", options, {0, 0, 310, 80});
    ui::Text(scene, "Caption", panel.WindowCutoff, {10, 6, 290, 28}, "Tint", 20, Label::Align::Left);
    // The range starts at 0.1, so the slider cannot take the glass cutoff down to zero.
    Slider* tint = ui::Bar(scene, "CutoffSlider", panel.WindowCutoff, {10, 40, 290, 26}, 0.1f, 1);
    tint->interactable = true;
    tint->OnValueChanged(panel, "ChangeGlassCutoff");
    panel.WindowCutoff->SetActive(false);
    pnl->SetActive(false);
}

/// Per-wheel ride heights with hops, and the two wheel spacers; each with its 3-gem save, which
/// appears once something was changed; and a test drive of the car as it stands.
void BuildSuspension(Scene& scene, GameObject* root, CustomizePanel& panel, SuspensionWorkshop& workshop, WheelTransformSlider& spacers)
{
    GameObject* pnl = Group(scene, "SuspensionPnl", root, {20, 170, 420, 530}, kGroup);
    panel.SuspensionPnl = pnl;
    ui::Text(scene, "Title", pnl, {0, 6, 420, 36}, "Wheels and ride height", 26);

    ui::Text(scene, "SpacerCaption", pnl, {16, 48, 388, 28}, "Wheel spacers", 22, Label::Align::Left);
    ui::Text(scene, "FrontCaption", pnl, {16, 82, 70, 30}, "Front", 20, Label::Align::Left);
    // Both axles use the same range, which is not centred on zero: -0.05 one way and 0.12 the
    // other.
    Slider* front = ui::Bar(scene, "FrontSpacer", pnl, {90, 84, 310, 26}, -0.05f, 0.12f);
    ui::Text(scene, "RearCaption", pnl, {16, 120, 70, 30}, "Rear", 20, Label::Align::Left);
    Slider* rear = ui::Bar(scene, "RearSpacer", pnl, {90, 122, 310, 26}, -0.05f, 0.12f);
    Button* saveSpacer = Btn(scene, "SaveSpacerBtn", pnl, {156, 156, 248, 46}, "Save spacers (3 gems)", ui::kAccent);
    saveSpacer->OnClick(panel, "SaveSpacer");
    // Has to be set before the loop below, because the callbacks copy this pointer when they are
    // made and would not see a later change to the field.
    panel._saveSpacer = &saveSpacer->gameObject();
    for (Slider* s : {front, rear}) {
        s->interactable = true;
        // Any movement of either slider brings up the one save button the two share.
        s->OnValueChanged([o = panel._saveSpacer](float) { o->SetActive(true); });
    }
    spacers.FrontSlider = front;
    spacers.RearSlider = rear;
    // A second listener on the same slider: the one above shows the save button, this one passes
    // the value on to move the wheels.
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
    // The operation names are passed on exactly as spelled, uneven capitals included: "FrontLEFT"
    // for up but "FrontLeft" for down. Tidying one here without renaming the operation would cut
    // that button off from it.
    const Corner corners[] = {
        {"FL", "Front L", "SetFrontLEFTSuspensionDistancesHigh", "SetFrontLeftSuspensionDistancesDown", 16, 250},
        {"FR", "Front R", "SetFrontRIGHTSuspensionDistancesHigh", "SetFrontRIGHTSuspensionDistancesDown", 216, 250},
        {"RL", "Rear L", "SetREARLEFTSuspensionDistancesHigh", "SetREARLEFTSuspensionDistancesDown", 16, 316},
        {"RR", "Rear R", "SetREARRIGHTSuspensionDistancesHigh", "SetREARRIGHTSuspensionDistancesDown", 216, 316}};
    // Gathers the eight up and down buttons, because the save button they have to reveal is only
    // made further down.
    std::vector<Button*> changes;
    for (const Corner& c : corners) {
        ui::Text(scene, std::string(c.name) + "Caption", pnl, {c.x, c.y, 72, 56}, c.caption, 18, Label::Align::Left);
        // The left corner's buttons run from x 88 to 206 and the right corner's caption starts at
        // 216, so wider buttons would run into it.
        Button* up = Btn(scene, std::string(c.name) + "Up", pnl, {c.x + 72, c.y + 4, 58, 48}, "Up");
        Button* down = Btn(scene, std::string(c.name) + "Down", pnl, {c.x + 132, c.y + 4, 58, 48}, "Down");
        up->OnClick(workshop, c.up);
        down->OnClick(workshop, c.down);
        changes.push_back(up);
        changes.push_back(down);
    }
    ui::Text(scene, "HopCaption", pnl, {16, 384, 60, 48}, "Hop", 20, Label::Align::Left);
    // Hop buttons are left out of `changes`, so a hop alone does not bring up the save button. The
    // doubled t in "RighttHidro" is part of the operation name used for the binding.
    const char* hops[][2] = {{"Front", "FrontHidro"}, {"Rear", "RearHidro"}, {"Left", "LeftHidro"}, {"Right", "RighttHidro"}};
    float x = 80;
    for (const auto& h : hops) {
        Btn(scene, std::string("Hop") + h[0], pnl, {x, 384, 80, 48}, h[0])->OnClick(workshop, h[1]);
        x += 86;
    }
    Button* saveSuspension = Btn(scene, "SaveSuspensionBtn", pnl, {152, 460, 252, 54}, "Save ride height (3 gems)", ui::kAccent);
    saveSuspension->OnClick(panel, "SaveSuspension");
    panel._saveSuspension = &saveSuspension->gameObject();
    // Added after the workshop operation bound in the loop above, so each press has two listeners:
    // one changes the height, the other offers the save.
    for (Button* b : changes) b->OnClick([o = panel._saveSuspension] { o->SetActive(true); });
    // The hub's loading overlay is built later and handed to the drive then.
    auto* drive = scene.CreateObject("TestDrive", pnl)->AddComponent<TestDrive>();
    Btn(scene, "TestDriveBtn", pnl, {16, 460, 130, 54}, "Test drive")->OnClick(*drive, "Begin");
    pnl->SetActive(false);
}


/// The panel's named part buttons and catalogue controllers, by name.
std::map<std::string, GameObject**> PanelObjects(CustomizePanel& p)
{
    // The values are addresses of the panel's own fields, so a controller or button named in the
    // catalogue data can be stored without a branch for each kind. The panel must stay in place
    // while the map is in use. A name with no entry here is skipped by the lookup and its object
    // is not stored, so a new field needs its row too.
    return {
        {"SpoilerBtn", &p.SpoilerBtn},
        {"FlBtn", &p.FlBtn},
        {"BlBtn", &p.BlBtn},
        {"FbBtn", &p.FbBtn},
        {"BbBtn", &p.BbBtn},
        {"SideBtn", &p.SideBtn},
        {"HoodBtn", &p.HoodBtn},
        {"RoofBtn", &p.RoofBtn},
        {"ExhaustBtn", &p.ExhaustBtn},
        {"ExtraBtn", &p.ExtraBtn},
        {"SteeringBtn", &p.SteeringBtn},
        {"PlightBtn", &p.PlightBtn},
        {"BandBtn", &p.BandBtn},
        {"SardandeBtn", &p.SardandeBtn},
        {"FrontSeatBtn", &p.FrontSeatBtn},
        {"RearSeatBtn", &p.RearSeatBtn},
        {"MirrorBtn", &p.MirrorBtn},
        {"AvizBtn", &p.AvizBtn},
        {"ZabtBtn", &p.ZabtBtn},
        {"RahnamaBtn", &p.RahnamaBtn},
        {"GrillBtn", &p.GrillBtn},
        {"AftabgirBtn", &p.AftabgirBtn},
        {"AntenBakBtn", &p.AntenBakBtn},
        {"LWireBtn", &p.LWireBtn},
        {"DecorativeBtn", &p.DecorativeBtn},
        {"PedalBtn", &p.PedalBtn},
        {"KillometrBtn", &p.KillometrBtn},
        {"SpoilerScript", &p.SpoilerScript},
        {"RingScript", &p.RingScript},
        {"FlScript", &p.FlScript},
        {"BlScript", &p.BlScript},
        {"FbScript", &p.FbScript},
        {"BbScript", &p.BbScript},
        {"SideScript", &p.SideScript},
        {"RoofScript", &p.RoofScript},
        {"HoodScript", &p.HoodScript},
        {"ExhaustScript", &p.ExhaustScript},
        {"ExtraScript", &p.ExtraScript},
        {"SteeringScript", &p.SteeringScript},
        {"PlightScript", &p.PlightScript},
        {"VinylScript", &p.VinylScript},
        {"EmojiScript", &p.EmojiScript},
        {"BandScript", &p.BandScript},
        {"SardandeScript", &p.SardandeScript},
        {"FrontSeatScript", &p.FrontSeatScript},
        {"RearSeatScript", &p.RearSeatScript},
        {"MirrorScript", &p.MirrorScript},
        {"AvizScript", &p.AvizScript},
        {"ZabtScript", &p.ZabtScript},
        {"RahnamaScript", &p.RahnamaScript},
        {"GrillScript", &p.GrillScript},
        {"PlateScript", &p.PlateScript},
        {"AftabgirScript", &p.AftabgirScript},
        {"AntenBakScript", &p.AntenBakScript},
        {"LWireScript", &p.LWireScript},
        {"DecorativeScript", &p.DecorativeScript},
        {"PedalScript", &p.PedalScript},
        {"KillometrScript", &p.KillometrScript},
        {"TrunkBandScript", &p.TrunkBandScript},
        {"TireScript", &p.TireScript},
        {"FlasherScript", &p.FlasherScript},
        {"UnderLightScript", &p.UnderLightScript},
        {"ZarbgirScript", &p.ZarbgirScript},
        {"WiperScript", &p.WiperScript},
        {"M_MirrorScript", &p.M_MirrorScript}};
}

/// The dash figure's screen steps, buys and selects through a relay with buttons of its own
/// (`ChScript`), laid over the position bar's shared ones while its slot is open: a step covers
/// the arrows until it settles and leaves the dashboard lights off.
void OwnButtons(Scene& scene, GameObject& controller, const std::string& slot, CustomizeBtns& btns)
{
    auto* own = controller.AddComponent<ChScript>();
    // The slot name tells this relay which part it works on; the controller's BuyItemUI is given
    // the same one.
    own->SearchPart = slot;
    // Places on the bar, given from the controller's own place on it (448, 14).
    auto at = [](float x, float w) { return UiRect{x - 448, 0, w, 62}; };
    // With the controller at x 448, at(10, 80) gives x -438, which lands on the bar's x 10, right
    // over the shared arrow. The 448 has to equal the title's x in BuildCatalogue, or all of these
    // buttons shift.
    Btn(scene, "OwnPrev", &controller, at(10, 80), "<")->OnClick(*own, "PrevBike");
    Btn(scene, "OwnNext", &controller, at(100, 80), ">")->OnClick(*own, "NxtPart");
    // Made after the arrows and with the same rects, so that the covers lie on top of them.
    own->ImgWaitL = Group(scene, "ImgWaitL", &controller, at(10, 80), kCover);
    own->ImgWait = Group(scene, "ImgWait", &controller, at(100, 80), kCover);
    Button* buy = Btn(scene, "OwnBuy", &controller, at(600, 170), "Buy", ui::kAccent);
    buy->OnClick(*own, "Buy");
    Button* select = Btn(scene, "OwnSelect", &controller, at(600, 170), "Select", ui::kMoneyGold);
    select->OnClick(*own, "Select");
    // Buy, Select and this mark share one place on the bar, so one at a time is meant to be
    // visible.
    GameObject* selected = Group(scene, "OwnSelected", &controller, at(600, 170), kMark);
    ui::Text(scene, "Text", selected, {0, 0, 170, 62}, "Selected", 24);
    own->Btn_Buy = &buy->gameObject();
    own->Btn_Select = &select->gameObject();
    own->Btn_Selected = selected;
    // Runs beside the relay's own Select: it plays the sound and swaps the button for the mark.
    // `btns` is held by reference, so it has to live as long as the button; its player and sound
    // are looked up at the press, and if either is unset the swap still happens without a sound.
    select->OnClick([own, &btns] {
        if (btns.Player && btns.SelectSound) btns.Player->PlayOneShot(btns.SelectSound);
        own->Btn_Select->SetActive(false);
        own->Btn_Selected->SetActive(true);
    });
    // The two arrows stay on; the covers and the three purchase states wait to be shown.
    for (GameObject* o : {own->ImgWait, own->ImgWaitL, own->Btn_Buy, own->Btn_Select, selected}) o->SetActive(false);
}

/// The shared browsing buttons of the catalogue: a bar for mount slots and one for position
/// slots, each with the slot controllers that belong to it, the buy, select and selected marks and
/// the arrow covers.
void BuildCatalogue(Scene& scene, GameObject* root, CustomizePanel& panel, CustomizeBtns& btns)
{
    // Makes either bar from one layout. `positions` adds the "CH" ending to names and operations,
    // adds the two place buttons, and chooses which set of CustomizeBtns fields is filled, so the
    // two bars never share a button.
    auto bar = [&](const char* name, bool positions) {
        GameObject* b = Group(scene, name, root, {250, 540, 780, 90}, kGroup);
        const char* ch = positions ? "CH" : "";
        Btn(scene, std::string("Prev") + ch, b, {10, 14, 80, 62}, "<")->OnClick(btns, positions ? "PrewCarBtnCH" : "PrewCarBtn");
        Btn(scene, std::string("Next") + ch, b, {100, 14, 80, 62}, ">")->OnClick(btns, positions ? "NxtCarBtnCH" : "NxtCarBtn");
        // Same rect as the arrow made just before it, so that once shown it covers that arrow
        // exactly.
        GameObject* left = Group(scene, std::string("LockLeft") + ch, b, {10, 14, 80, 62}, kCover);
        GameObject* right = Group(scene, std::string("LockRight") + ch, b, {100, 14, 80, 62}, kCover);
        left->SetActive(false);
        right->SetActive(false);
        if (positions) {
            Btn(scene, "PrevPlace", b, {196, 14, 120, 62}, "Place <")->OnClick(btns, "PrevSpawnPoint");
            Btn(scene, "NextPlace", b, {322, 14, 120, 62}, "Place >")->OnClick(btns, "NxtSpawnPoint");
        }
        Button* buy = Btn(scene, std::string("Btn_Buy") + ch, b, {600, 14, 170, 62}, "Buy", ui::kAccent);
        buy->OnClick(btns, positions ? "BuyBtnCH" : "BuyBtn");
        Button* select = Btn(scene, std::string("Btn_Select") + ch, b, {600, 14, 170, 62}, "Select", ui::kMoneyGold);
        select->OnClick(btns, positions ? "SelectBtnCH" : "SelectBtn");
        GameObject* selected = Group(scene, std::string("Btn_Selected") + ch, b, {600, 14, 170, 62}, kMark);
        ui::Text(scene, "Text", selected, {0, 0, 170, 62}, "Selected", 24);
        // These three lie on the same spot, so they start hidden and the bar opens with no
        // purchase state showing.
        for (GameObject* o : {&buy->gameObject(), &select->gameObject(), selected}) o->SetActive(false);
        if (positions) {
            btns.Btn_Buy_CH = &buy->gameObject();
            btns.Btn_Select_CH = &select->gameObject();
            btns.Btn_Selected_CH = selected;
            btns.LockLeft_CH = left;
            btns.LockRight_CH = right;
        } else {
            btns.Btn_Buy = &buy->gameObject();
            btns.Btn_Select = &select->gameObject();
            btns.Btn_Selected = selected;
            btns.LockLeft = left;
            btns.LockRight = right;
        }
        b->SetActive(false);
        return b;
    };
    // Both bars have to be made before the loop below, which hangs each slot's title on one of
    // them.
    panel.CustomizeButtons = bar("CustomizeButtons", false);
    panel.CHCustomizeButtons = bar("CHCustomizeButtons", true);

    const auto objects = PanelObjects(panel);
    float uiX = 20;
    for (const CatalogueSlotInfo& slot : CatalogueSlots()) {
        // The controller is the slot's title on its bar: shown only while its slot is open.
        GameObject* bar = slot.position ? panel.CHCustomizeButtons : panel.CustomizeButtons;
        // On the position bar the place buttons reach x 442, so the title moves from 190 to 448 to
        // clear them.
        Label* title = ui::Text(scene, slot.controller, bar, {slot.position ? 448.0f : 190.0f, 14, 150, 62}, slot.caption, 22);
        title->gameObject().AddComponent<BuyItemUI>()->SearchPart = slot.slot;
        if (slot.controller == "DecorativeScript") OwnButtons(scene, title->gameObject(), slot.slot, btns);
        // Stores the title's object in the panel field of the same name, so switching that field's
        // object switches the slot's title and all that hangs on it.
        if (auto it = objects.find(slot.controller); it != objects.end()) *it->second = &title->gameObject();

        const std::string browse = slot.position ? "CHCustomizeButtons" : "CustomizeButtons";
        Button* open = nullptr;
        // Three cases: a slot with a button name gets a floating button, other slots get one on
        // the fixed row, and the plate and trunk kinds get none, because BuildHubCustomise opens
        // them from the "Plate" and "Trunk" buttons.
        if (!slot.button.empty()) {
            // Flagged kinds float over their place on the car.
            GameObject* group = slot.interior ? panel._interiorButtons : panel._exteriorButtons;
            // Only the size in this rect matters for the layout here; the anchor name given to
            // PositionButton says where on the car the button belongs.
            open = Btn(scene, slot.button, group, {0, 0, 120, 40}, slot.caption, kFloat);
            open->gameObject().AddComponent<btnPos>();
            open->gameObject().AddComponent<PositionButton>()->_posName = slot.anchor;
            open->gameObject().AddComponent<KeepDirection>();
            (slot.interior ? panel._btnsIterior : panel._btns).push_back(&open->gameObject());
            if (auto it = objects.find(slot.button); it != objects.end()) *it->second = &open->gameObject();
            // Starts hidden, but is already in the panel's exterior or interior list, through
            // which it can be reached and shown.
            open->gameObject().SetActive(false);
        } else if (slot.controller != "PlateScript" && slot.controller != "TrunkBandScript") {
            // The kinds every car takes have their buttons on the second row of the bar.
            open = Btn(scene, slot.controller + "Btn", panel._uiButtons, {uiX, -56, 122, 48}, slot.caption);
            // Buttons are 122 wide at a step of 126, so nine fit before the "Stickers" button at
            // 20 + 9 * 126 = 1154. A tenth would land on top of it.
            uiX += 126;
        }
        if (open) {
            // The bar is opened first and the controller second, since the controller is a child
            // of that bar and cannot be seen while the bar is off.
            open->OnClick(panel, "OpenPnl", {browse});
            open->OnClick(panel, "OpenScript", {slot.controller});
        }
    }
}

/// Two buttons in the 3D scene, shown with the part buttons of the orbit view: a tap on the disc
/// over the trunk opens the trunk, one beside the driver's door goes inside.
void BuildHotspots(Scene& scene, CustomizePanel& panel)
{
    struct Spot {
        const char* name;
        std::string_view anchor;
        Color color;
        std::vector<std::function<void()>> actions;
    };
    // The trunk disc takes the same two steps as the "Trunk" button on the bar, and the door disc
    // the same one as "Inside", so a change to one way in should be made to the other. The actions
    // hold the panel by reference, so it has to outlive the discs.
    const Spot spots[] = {
        {"TrunkHotspot", kTrunkHotspotPos, {1, 0.7f, 0.15f, 1},
         {[&panel] { panel.OpenTrunk("CustomizeButtons"); }, [&panel] { panel.OpenScript("TrunkBandScript"); }}},
        {"DoorHotspot", kDoorHotspotPos, {0.3f, 0.8f, 1, 1}, {[&panel] { panel.HoodCamera(); }}}};
    for (const Spot& s : spots) {
        GameObject* spot = scene.CreateObject(s.name, panel._exteriorButtons);
        // Each disc gets a material of its own, because the colours differ.
        auto paint = std::make_shared<Material>(std::string(s.name) + " Paint");
        paint->SetMainColor(s.color);
        // Glows at half the main colour, so the disc stays readable in shade: 1, 0.7, 0.15 gives
        // 0.5, 0.35, 0.075.
        paint->SetColor("_EmissionColor", {s.color.r * 0.5f, s.color.g * 0.5f, s.color.b * 0.5f, 1});
        // A disc that faces the camera (the button turns its forward axis to it).
        GameObject* disc = scene.CreateObject("Disc", spot);
        // The cylinder stands along y; a quarter turn about x points its flat end along z. The
        // turn is on this child, because the parent's own rotation is used to face the camera.
        disc->localRotation = Quat::Euler(90, 0, 0);
        auto* r = disc->AddComponent<MeshRenderer>();
        r->mesh.kind = MeshKind::Cylinder;
        r->mesh.size = {0.38f, 0.04f, 0.38f};
        r->materials = {paint};
        // A marker hanging in the air should not throw a shadow on the car.
        r->castShadows = false;
        // The box sits on the unturned parent, so its thin side is z. At 0.42 it is a little wider
        // than the 0.38 disc, which forgives a tap just off the edge.
        spot->AddComponent<Collider>()->size = {0.42f, 0.42f, 0.08f};
        spot->AddComponent<PositionButton>()->_posName = std::string(s.anchor);
        spot->AddComponent<Button3d>()->pressActions = s.actions;
    }
}

/// The plate-text panel: the text box and its gem price; the plate kinds are browsed above it.
void BuildPlate(Scene& scene, GameObject* root, CustomizePanel& panel, Wallet* wallet)
{
    // In line with the browsing bars and ending at y 530, 10 above them, so plate kinds and plate
    // text can be on screen together.
    GameObject* pnl = Group(scene, "ChangePlatetxtPnl", root, {250, 440, 780, 90}, kGroup);
    panel.ChangePlatetxtPnl = pnl;
    GameObject* holder = Group(scene, "PlateTxtPnl", pnl, {0, 0, 780, 90});
    panel.PlateTxtPnl = holder;
    auto* changer = holder->AddComponent<PlateChanger>();
    changer->customizePanel = &panel;
    changer->PriceTXT = wallet;
    // Looks the price display up by tag, so it has to be in the scene before this runs.
    changer->Shop = scene.FindWithTag("PriceShow");
    auto* input = scene.CreateObject("PlateInput", holder)->AddComponent<InputField>();
    input->rect = {10, 16, 420, 58};
    input->placeholder = "Plate text";
    input->characterLimit = 10;
    changer->InputTxt = input;
    // The price is written into the caption once, when the screen is built; a later change to
    // PlatePrice would not show here.
    Btn(scene, "PlateBuyBtn", holder, {440, 16, 330, 58}, "Buy plate text (" + std::to_string(changer->PlatePrice) + " gems)", ui::kAccent)
        ->OnClick(*changer, "ChangeText");
    pnl->SetActive(false);
}

} // namespace

// Needs `hub.camera` to be set already, and gives the hub three objects back: the screen root, the
// controller holder and the main button group.
void BuildHubCustomise(Scene& scene, GameObject* canvas, UiManager& hub)
{
    Engine& engine = scene.GetEngine();
    auto* wallet = scene.FindObjectOfType<Wallet>(true);

    GameObject* root = Group(scene, "CustomShop", canvas);
    hub.CustomShop = root;
    // The touch area lies under every control of the screen, so a drag that starts on the car
    // turns the camera and a press on a button does not.
    auto* touch = scene.CreateObject("TouchField", root)->AddComponent<TouchField>();
    // Leaves the top 80 units free and reaches down to y 720, the lower edge of the button bar.
    touch->rect = {0, 80, 1280, 640};
    CameraGarage& garage = BuildCameraRig(scene, hub, *touch);

    // Stands outside the screen's root, so the panel and its sound player are not switched off
    // together with the screen.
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
    // Panel and spacers point at each other, so both links have to be set together.
    spacers->customizePanel = panel;
    panel->wheelTransform = spacers;

    // The main view: part buttons over the car, the screens along the bottom, Close.
    GameObject* main = Group(scene, "MainButtons", root);
    panel->MainButtons = main;
    // The hub and the panel hold the same group, so hiding it through one hides it for the other.
    hub._customBtns = main;
    panel->_exteriorButtons = Group(scene, "ExteriorButtons", main);
    panel->_interiorButtons = Group(scene, "InteriorButtons", main);
    // The view starts outside the car, so the interior buttons wait.
    panel->_interiorButtons->SetActive(false);
    GameObject* bar = Group(scene, "UiButtons", main, {0, 630, 1280, 90}, kGroup);
    panel->_uiButtons = bar;
    struct Entry {
        const char* name;
        const char* caption;
        const char* op;
        std::vector<Arg> args;
    };
    // Plate and Trunk get a second step further down, which opens their catalogue controller.
    const Entry entries[] = {{"PaintBtn", "Paint", "OpenPnl", {std::string("ColorPnl")}},
                             {"WheelsBtn", "Wheels", "OpenSuspensions", {}},
                             {"PlateBtn", "Plate", "OpenPlateChanger", {}},
                             {"InsideBtn", "Inside", "HoodCamera", {}},
                             {"TrunkBtn", "Trunk", "OpenTrunk", {std::string("CustomizeButtons")}},
                             {"LightsOnBtn", "Lights on", "LightsOn", {}},
                             {"LightsOffBtn", "Lights off", "LightsOff", {}}};
    float x = 20;
    // Seven buttons at a step of 152 end at x 1077, which leaves room for one more on the 1280
    // wide bar.
    for (const Entry& e : entries) {
        Btn(scene, e.name, bar, {x, 14, 145, 62}, e.caption)->OnClick(*panel, e.op, e.args);
        x += 152;
    }
    Button* close = Btn(scene, "CloseBtn", main, {20, 96, 150, 56}, "Close");
    // Leaving the screen drops unsaved workshop changes, as the back operation does.
    close->OnClick(*panel, "BackBtn");
    // Added after the panel's own BackBtn, so the changes are dropped before the hub leaves the
    // screen.
    close->OnClick(hub, "Btn_Back");
    panel->CloseButton = &close->gameObject();
    close->cancel = true;

    // Takes the same place as Close, but hangs on the root rather than on the main group, so it
    // can stay visible while that group is hidden. It starts off so that the two do not overlap.
    Button* back = Btn(scene, "BackBtn", root, {20, 96, 150, 56}, "Back");
    back->OnClick(*panel, "BackBtn");
    panel->BackButton = &back->gameObject();
    back->cancel = true;
    back->gameObject().SetActive(false);

    auto* btns = holder->AddComponent<CustomizeBtns>();
    // Uses the panel's sound player and open sound rather than having its own.
    btns->Player = panel->Player;
    btns->OpenSound = panel->OpenSound;
    btns->SelectSound = ui::Sound("Select", 0.3f);
    // Needs the exterior, interior and bar groups set above, since it puts the slot buttons
    // straight onto them.
    BuildCatalogue(scene, root, *panel, *btns);
    BuildHotspots(scene, *panel);
    // Adds to the button's OpenPlateChanger step rather than replacing it. The button is looked up
    // by name without a check, so the name has to match its row in `entries`.
    bar->FindChild("PlateBtn")->GetComponent<Button>()->OnClick(*panel, "OpenScript", {std::string("PlateScript")});
    // The trunk opens on its accessories.
    bar->FindChild("TrunkBtn")->GetComponent<Button>()->OnClick(*panel, "OpenScript", {std::string("TrunkBandScript")});
    BuildPlate(scene, root, *panel, wallet);
    // The sticker screen opens from the end of the second row of the bar.
    Button* stickers = Btn(scene, "StickersBtn", bar, {1154, -56, 122, 48}, "Stickers", ui::kAccent);
    BuildStickerScreen(scene, root, *panel, &stickers->gameObject());
    // The price display is optional here: without it, or without its TextPrice, ItemPrice is left
    // as it was.
    if (GameObject* price = scene.FindWithTag("PriceShow"))
        if (auto* text = price->GetComponent<TextPrice>()) panel->ItemPrice = text->PriceBox;
    BuildPaint(scene, root, *panel);
    BuildSuspension(scene, root, *panel, *workshop, *spacers);
    // Switched off last, once everything is wired, so the finished screen stays hidden until its
    // root is turned on.
    root->SetActive(false);
}

} // namespace sg
