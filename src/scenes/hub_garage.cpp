/*
 * Builds the garage hub entirely in code: the room, the camera rig, the manager objects and the UI
 * panels, joined by raw pointers and by operation names given as strings. BuildHubGarage runs
 * first; it reads the config, creates the managers, links them to each other, and then lets each
 * panel builder write its widgets into the manager's fields. BuildHubGarageDialogs runs second,
 * finds those managers again by type, adds the dialogs and the loading screen, and ends by having
 * the hub hide its panels. Inside the first pass the order matters too, because the menu and shop
 * builders look up the camera glide and the tune code manager in the scene and leave out their
 * wiring when these are not there yet.
 */
#include "scenes/hub_garage.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "garage/change_profile.h"
#include "core/g_manager.h"
#include "garage/ui_manager.h"
#include "core/wallet.h"
#include "customise/camera_movment.h"
#include "customise/color_picker_host.h"
#include "customise/test_drive.h"
#include "garage/after_market.h"
#include "garage/selectplayer.h"
#include "garage/tune_code.h"
#include "world/drive_receipt.h"
#include "garage/tuning.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "scenes/car_roster.h"
#include "scenes/garage_room.h"
#include "scenes/hub_customise.h"
#include "scenes/ui_builders.h"

namespace sg {
namespace {

// Passed to the hub's LoadScene by the free roam button, so it has to follow the scene numbering
// that LoadScene uses.
constexpr int kFreeRoamScene = 2;
// Sizes the colour table in AvatarPicture as well as the loop that makes the pictures. A smaller
// count no longer compiles with six colours listed, and a larger one needs more colours there.
constexpr int kAvatarCount = 6;
constexpr int kTrafficChoices = 3;
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kCover{0.05f, 0.05f, 0.08f, 0.75f};
constexpr Color kMark{0.15f, 0.55f, 0.25f, 1};

/// The design values of the workshops, from assets/garage.json.
struct GarageConfig {
    // These values stand in one by one for keys that the file does not supply, and all together
    // when it cannot be loaded.
    int turbo = 6000, nos = 9000, flame = 3500, penu = 5000, smoke = 2500;
    int headers = 800, block = 1500, kitMakesh = 1200, portC = 1000, exhaust = 700, poli = 900;
    int levels = 6;
    float trafficMin = 0, trafficMax = 20;
    std::vector<std::string> stickers;
};

// Does not fail: a missing or unparsable file is logged and gives the built-in values, and a
// partly usable file gives a mix of its own and built-in ones.
GarageConfig LoadGarageConfig(const Resources& resources)
{
    GarageConfig c;
    std::optional<std::string> text = resources.LoadText("garage.json");
    json::ParseError error;
    std::optional<json::Value> root = text ? json::Parse(*text, &error) : std::nullopt;
    if (!root) {
        // `error` is only filled when there was text to parse, so the message has to choose
        // between a parse error and a missing file.
        LogError("garage", text ? "garage.json: " + error.ToString() : "no garage.json in the game's resources");
        return c;
    }
    // Overwrites `out` only with a value of zero or more. A missing group, a missing key, a
    // negative number or a value for which AsInt gives its -1 fallback keeps the default: a
    // TurboPrice of -5 leaves 6000, while 0 is taken as it is.
    auto read = [](const json::Value* group, const char* key, int& out) {
        const json::Value* v = group ? group->Find(key) : nullptr;
        if (v && v->AsInt(-1) >= 0) out = v->AsInt();
        else LogWarning("garage", std::string("garage.json: no price \"") + key + "\"; the built-in one is used");
    };
    const json::Value* tuning = root->Find("tuning");
    read(tuning, "TurboPrice", c.turbo);
    read(tuning, "NosPrice", c.nos);
    read(tuning, "FlamePrice", c.flame);
    read(tuning, "PenuPrice", c.penu);
    read(tuning, "SmokePrice", c.smoke);
    const json::Value* parts = root->Find("afterMarket");
    read(parts, "HeadersPrice", c.headers);
    read(parts, "BlockPrice", c.block);
    read(parts, "KitMakeshPrice", c.kitMakesh);
    read(parts, "PortCPrice", c.portC);
    read(parts, "ExhaustPrice", c.exhaust);
    read(parts, "PoliPrice", c.poli);
    read(parts, "levels", c.levels);
    // BuildAfterMarketShop divides the row width by this count. A 0 in the file passes the test in
    // `read`, so it is raised to 1 here.
    if (c.levels < 1) c.levels = 1;
    if (const json::Value* traffic = root->Find("trafficCount")) {
        // Each end has its own fallback: a group holding only a max of 12 gives the range 0 to 12.
        // Without the group the struct's 0 and 20 stay.
        c.trafficMin = float(traffic->Find("min") ? traffic->Find("min")->AsNumber(0) : 0);
        c.trafficMax = float(traffic->Find("max") ? traffic->Find("max")->AsNumber(20) : 20);
    }
    // The names are kept in file order. Without this list `stickers` stays empty, and that empty
    // list is what the design manager receives.
    if (const json::Value* names = root->Find("stickerNames"))
        for (const json::Value& n : names->Items()) c.stickers.push_back(n.AsString());
    return c;
}

/// The rotation that looks along `forward` with the world's up kept up.
Quat LookAlong(const Vec3& forward)
{
    constexpr float kDeg = 180.0f / 3.14159265358979f;
    const Vec3 f = forward.Normalized();
    // Pitch is taken from -f.y because a positive turn about x tips the view down. For the main
    // camera the direction is (-3.7, -1.4, 5.4), which gives a pitch of about 12 degrees and a yaw
    // of about -34. The clamp keeps a rounding error just past 1 from turning asin into NaN.
    return Quat::Euler(std::asin(Clamp(-f.y, -1, 1)) * kDeg, std::atan2(f.x, f.z) * kDeg, 0);
}

/// A face on a coloured disc: the avatar pictures.
TexturePtr AvatarPicture(int index)
{
    static const Color kSkins[kAvatarCount] = {{0.95f, 0.55f, 0.2f, 1}, {0.3f, 0.6f, 0.95f, 1}, {0.5f, 0.85f, 0.4f, 1},
                                               {0.9f, 0.35f, 0.55f, 1}, {0.7f, 0.5f, 0.95f, 1}, {0.95f, 0.85f, 0.3f, 1}};
    constexpr int kSize = 64;
    auto picture = std::make_shared<Texture>("Avatar" + std::to_string(index), kSize, kSize);
    // The loop below skips the pixels outside the disc, so they keep this transparent fill and the
    // picture looks round on any background.
    picture->Fill(Color::Clear());
    const float half = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to the range -1 to 1 with the middle at 0: column 0 gives (0.5 -
            // 32) / 32 = -0.984 and column 63 gives 0.984, so the face is symmetrical.
            const float dx = (float(x) + 0.5f - half) / half;
            const float dy = (float(y) + 0.5f - half) / half;
            if (dx * dx + dy * dy > 1) continue;
            // The modulo lets an index past the last colour wrap round instead of reading outside
            // the table.
            Color c = kSkins[index % kAvatarCount];
            // Squared distances to the eye centres, compared with 0.02 below without a square
            // root. That is a radius of about 0.14, or 4.5 pixels at this size.
            const float eyeL = (dx + 0.35f) * (dx + 0.35f) + (dy + 0.25f) * (dy + 0.25f);
            const float eyeR = (dx - 0.35f) * (dx - 0.35f) + (dy + 0.25f) * (dy + 0.25f);
            // The mouth lies at positive dy and the eyes at negative dy, so the face is upright
            // when row 0 is the top of the picture.
            const bool mouth = dy > 0.3f && dy < 0.45f && dx > -0.4f && dx < 0.4f;
            if (eyeL < 0.02f || eyeR < 0.02f || mouth) c = {0.1f, 0.1f, 0.12f, 1};
            picture->SetPixel(x, y, c);
        }
    return picture;
}

/// A box with a text that stands for a state (a cap reached, an install fitted).
GameObject* Badge(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string text, Color color)
{
    GameObject* badge = ui::Panel(scene, std::move(name), parent, rect, color);
    // The text is a child placed relative to the badge, so it starts at 0, 0 and is switched on
    // and off together with it.
    ui::Text(scene, "Text", badge, {0, 0, rect.w, rect.h}, std::move(text), 22);
    return badge;
}

/// A full-screen dimmed overlay with a centred box; returns the box, the overlay in `overlay`.
GameObject* Overlay(Scene& scene, std::string name, GameObject* canvas, UiRect box, GameObject*& overlay)
{
    // The box becomes a child of this panel, so callers switch the overlay and the box goes with
    // it. They use the returned box only as the parent for the contents. `name` is copied here
    // because the box's name is still to be made from it.
    overlay = ui::Panel(scene, name, canvas, ui::kFullScreen, ui::kBackdrop);
    return ui::Panel(scene, name + "Box", overlay, box);
}

InputField* Input(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string placeholder)
{
    auto* field = scene.CreateObject(std::move(name), parent)->AddComponent<InputField>();
    field->rect = rect;
    field->placeholder = std::move(placeholder);
    return field;
}

/// The showroom camera's views (its waypoints).
constexpr int kMenuView = 0, kShopView = 1;

// Used by the shops, the start panel and the screenshot place, so leaving any of them sends the
// camera back to the menu view as well as calling the hub's Btn_Back.
Button* BackButton(Scene& scene, GameObject* parent, UiRect rect, UiManager& hub)
{
    Button* back = ui::MakeButton(scene, parent->name + "BackBtn", parent, rect, "Back");
    back->OnClick(hub, "Btn_Back");
    // The lookup happens once, while the button is built, and the lambda keeps the pointer. The
    // camera must therefore exist before the panels; otherwise the button still goes back but
    // moves no camera.
    if (auto* glide = scene.FindObjectOfType<CameraMovment>(true)) back->OnClick([glide] { glide->CameraPositions = kMenuView; });
    back->cancel = true;
    return back;
}

// `player` has no default, so the struct is created with the audio source in braces and the clips
// then come from their own initialisers. The builders share this one set of clips.
struct Sounds {
    AudioSource* player;
    AudioClipPtr click = ui::Sound("Click", 0.2f);
    AudioClipPtr open = ui::Sound("Open", 0.3f);
    AudioClipPtr back = ui::Sound("Back", 0.3f);
    AudioClipPtr shop = ui::Sound("Shop", 0.4f);
    AudioClipPtr wrench = ui::Sound("Wrench", 0.6f);
    AudioClipPtr buy = ui::Sound("Buy", 0.6f);
    AudioClipPtr fail = ui::Sound("Fail", 0.5f);
};

/// The garage room (the showroom, its lamps and the turntable) and the spawn point on it; the camera rig.
GameObject* BuildGarageRoom(Scene& scene, UiManager& hub)
{
    scene.renderSettings.ambientLight = {0.45f, 0.45f, 0.5f, 1};
    garage_room::Build(scene);

    GameObject* sun = scene.CreateObject("Directional Light");
    sun->localRotation = Quat::Euler(55, -35, 0);
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.9f;
    light->shadows = true;
    // One point lamp for each light strip of the room, hung 0.1 below it, so the light follows the
    // strips when the room's table changes.
    for (const garage_room::LightStrip& strip : garage_room::kLightStrips) {
        GameObject* lamp = scene.CreateObject("Ceiling Lamp");
        lamp->localPosition = {strip.x, strip.height - 0.1f, -1};
        auto* l = lamp->AddComponent<Light>();
        l->type = Light::Type::Point;
        l->range = 14;
        l->intensity = 1.2f;
    }

    GameObject* spawn = scene.CreateObject("SpawnPoint");
    // Slightly above the origin; the roster receives this object as the place for its cars.
    spawn->localPosition = {0, 0.15f, 0};
    spawn->localRotation = Quat::Euler(0, 215, 0);

    // The camera rig carries the garage camera component (fixed and free-look views) when the
    // customise screen brings it; until then the main camera is the fixed view.
    GameObject* rig = scene.CreateObject("CameraGarage");
    // The hub gets the rig and not the camera itself, so what is done to the rig also carries the
    // camera and the waypoints below it.
    hub.camera = rig;
    hub._animator = rig->AddComponent<Animator>();
    GameObject* camera = scene.CreateObject("Main Camera", rig);
    camera->localPosition = {4.6f, 2.1f, -5.4f};
    // Aims at the point (0.9, 0.7, 0): target minus position gives the direction LookAlong needs.
    camera->localRotation = LookAlong(Vec3{0.9f, 0.7f, 0} - camera->localPosition);
    camera->AddComponent<Camera>()->fieldOfView = 50;
    // The showroom camera glides to a view of the car for each screen, looking at it: the main
    // menu's three-quarter view, and a lower, wider side view in the car shop, where the cars are
    // compared. (The tuning and after-market panels cover the middle of the screen, so those
    // screens keep the menu's view.)
    auto* glide = camera->AddComponent<CameraMovment>();
    // The order must match kMenuView and kShopView, which are used as indices into the waypoints.
    // The first entry repeats the camera's starting position, so the menu opens without a glide;
    // change both together.
    const Vec3 views[] = {{4.6f, 2.1f, -5.4f}, {-7.2f, 1.5f, -1.6f}};
    for (int i = 0; i < int(std::size(views)); ++i) {
        GameObject* w = scene.CreateObject("CameraWaypoint" + std::to_string(i), rig);
        // Local to the rig like the camera's own position, so the two stay comparable if the rig
        // is moved.
        w->localPosition = views[i];
        glide->CameraWaypoints.push_back(w);
    }
    glide->LerpSpeed = 3;
    return spawn;
}

// Hands the widgets back to BuildHubGarage, which gives the panel to the hub for showing and
// hiding and the three bars to Tuning.
struct PowerBars {
    GameObject* panel;
    Slider* engine;
    Slider* speed;
    Slider* brake;
};

PowerBars BuildPowerBars(Scene& scene, GameObject* canvas)
{
    PowerBars p{};
    p.panel = ui::Panel(scene, "CarPower", canvas, {20, 100, 300, 190});
    ui::Text(scene, "EngineCaption", p.panel, {16, 10, 268, 28}, "Engine (rpm)", 20, Label::Align::Left);
    // The ranges of the three bars are fixed here in the units of their captions, so Tuning has to
    // feed them plain rpm, km/h and N m and not fractions.
    p.engine = ui::Bar(scene, "EnginePower", p.panel, {16, 40, 268, 16}, 0, 10000);
    ui::Text(scene, "SpeedCaption", p.panel, {16, 66, 268, 28}, "Top speed (km/h)", 20, Label::Align::Left);
    p.speed = ui::Bar(scene, "MaxSpeed", p.panel, {16, 96, 268, 16}, 0, 400);
    ui::Text(scene, "BrakeCaption", p.panel, {16, 122, 268, 28}, "Brakes (N m)", 20, Label::Align::Left);
    p.brake = ui::Bar(scene, "Braak", p.panel, {16, 152, 268, 16}, 0, 6000);
    return p;
}

void BuildCarShop(Scene& scene, GameObject* canvas, selectplayer& roster, UiManager& hub, const HubHeader& header)
{
    // A clear full-screen panel, so the car stays visible behind the controls and one switch hides
    // the whole shop.
    GameObject* shop = ui::Panel(scene, "CarBuy", canvas, ui::kFullScreen, kClear);
    hub.CarBuy = shop;
    GameObject* info = ui::Panel(scene, "CarInfo", shop, {200, 560, 880, 140});
    roster.CarLogo = ui::Icon(scene, "CarLogo", info, {20, 22, 96, 96}, nullptr);
    roster.CarName = ui::Text(scene, "CarName", info, {130, 14, 360, 52}, "", 36, Label::Align::Left);
    roster._carBrand = ui::Text(scene, "CarBrand", info, {130, 70, 360, 40}, "", 24, Label::Align::Left);
    roster.PriceType = ui::Icon(scene, "PriceType", info, {500, 46, 48, 48}, header.coin);
    roster.CarPricetxt = ui::Text(scene, "CarPricetxt", info, {556, 46, 140, 48}, "", 30, Label::Align::Left);
    Button* buy = ui::MakeButton(scene, "Btn_Buy", info, {700, 30, 160, 80}, "Buy", ui::kAccent);
    // The Buy button, the Select button and the Selected badge share one rectangle, so no more
    // than one of them should be active at a time.
    buy->OnClick(roster, "Buy");
    Button* select = ui::MakeButton(scene, "Btn_Select", info, {700, 30, 160, 80}, "Select", ui::kMoneyGold);
    select->OnClick(roster, "ItemSelected");
    roster.Btn_Buy = &buy->gameObject();
    roster.Btn_Select = &select->gameObject();
    roster.Selected = Badge(scene, "Selected", info, {700, 30, 160, 80}, "Selected", kMark);
    // None is right until a car is on show, so all three start hidden and the roster has the
    // pointers to switch them.
    for (GameObject* o : {roster.Btn_Buy, roster.Btn_Select, roster.Selected}) o->SetActive(false);

    Button* prev = ui::MakeButton(scene, "PrevBtn", shop, {40, 330, 90, 90}, "<");
    prev->OnClick(roster, "prevcar");
    Button* next = ui::MakeButton(scene, "NextBtn", shop, {990, 330, 90, 90}, ">");
    next->OnClick(roster, "nextcar");
    // The covers lie over the arrows while a car change runs, so a press cannot start another.
    roster.LockLeft = ui::Panel(scene, "LockLeft", shop, {40, 330, 90, 90}, kCover);
    roster.LockRight = ui::Panel(scene, "LockRight", shop, {990, 330, 90, 90}, kCover);
    // Hidden at the start, since an active cover would block its arrow before any car change had
    // run.
    roster.LockLeft->SetActive(false);
    roster.LockRight->SetActive(false);
    BackButton(scene, shop, {20, 620, 160, 70}, hub);
}

void BuildMostBuyCar(Scene& scene, GameObject* canvas, UiManager& hub)
{
    // Has no backdrop and is not switched off here; it relies on the KillAll call at the end of
    // BuildHubGarageDialogs.
    GameObject* notice = ui::Panel(scene, "MostBuyCar", canvas, {440, 250, 400, 170});
    ui::Text(scene, "Message", notice, {20, 20, 360, 70}, "Choose a car first: buy one and press Select.", 24);
    Button* noticeOk = ui::MakeButton(scene, "MostBuyCarOkBtn", notice, {130, 100, 140, 52}, "OK");
    noticeOk->OnClick([notice] { notice->SetActive(false); });
    noticeOk->cancel = true;
    hub.MostBuyCar = notice;
}

void BuildMainMenu(Scene& scene, GameObject* canvas, UiManager& hub, Tuning& tuning)
{
    GameObject* menu = ui::Panel(scene, "MainMenu", canvas, {20, 100, 280, 560}, kClear);
    hub.MainMenu = menu;
    struct Entry {
        const char* name;
        const char* caption;
        const char* op;
    };
    // The last column holds operation names that the hub resolves from text. A misspelt one is not
    // caught by the compiler, so rename them together with the hub's operations.
    const Entry entries[] = {{"StartBtn", "Start game", "StartG"},          {"CarShopBtn", "Car shop", "Btn_CarBuy"},
                             {"TuningBtn", "Tuning", "OpenTuningShop"},     {"AfterMarketBtn", "After-market", "OpenAfterMarket"},
                             {"CustomiseBtn", "Customise", "Btn_CarCustom"}, {"ScreenShotBtn", "Screenshot", "OpenScreenShot"},
                             {"ExitBtn", "Exit", "ExitGame"}};
    // Also marks the first entry: only the button at y 0 gets the accent colour. With a step of 76
    // the seventh button starts at 456 and ends at 520, inside the panel's 560.
    float y = 0;
    for (const Entry& e : entries) {
        Button* b = ui::MakeButton(scene, e.name, menu, {0, y, 260, 64}, e.caption, y == 0 ? ui::kAccent : Color{0.25f, 0.3f, 0.4f, 1});
        b->OnClick(hub, e.op);
        // The workshop shows fresh marks and prices for the car on show each time it opens.
        if (std::string_view(e.op) == "OpenTuningShop") b->OnClick(tuning, "check");
        if (auto* glide = scene.FindObjectOfType<CameraMovment>(true); glide && std::string_view(e.op) == "Btn_CarBuy")
            b->OnClick([glide] { glide->CameraPositions = kShopView; });
        y += 76;
    }
}

void BuildTuningShop(Scene& scene, GameObject* canvas, Tuning& tuning, UiManager& hub, const GarageConfig& config, const Sounds& sounds)
{
    GameObject* shop = ui::Panel(scene, "TuningShop", canvas, {700, 100, 400, 600});
    hub.TuningShop = shop;
    ui::Text(scene, "Title", shop, {10, 6, 380, 40}, "Tuning", 30);

    // The last two members point at Tuning's own pointer fields, so the loop can create a widget
    // and store it in the right field without a branch for each row.
    struct StepRow {
        const char* name;
        const char* caption;
        const char* op;
        Label** price;
        GameObject** capped;
    };
    // The amounts in the captions are plain text. They do not set the step that the operation
    // applies, so the two have to be kept equal by hand.
    const StepRow steps[] = {{"Engine", "Engine +100", "TuningEngine", &tuning.EnginePriceTxt, &tuning.EngineTuned},
                             {"Brake", "Brakes +330", "TuningBrake", &tuning.BrakePriceTxt, &tuning.BrakeTuned},
                             {"Speed", "Top speed +5", "TuningSpeed", &tuning.SpeedPriceTxt, &tuning.SpeedTuned}};
    float y = 50;
    for (const StepRow& s : steps) {
        ui::MakeButton(scene, std::string(s.name) + "Btn", shop, {10, y, 200, 48}, s.caption, ui::kAccent)->OnClick(tuning, s.op);
        *s.price = ui::Text(scene, std::string(s.name) + "PriceTxt", shop, {220, y, 170, 48}, "", 26);
        *s.capped = Badge(scene, std::string(s.name) + "Tuned", shop, {220, y, 170, 48}, "MAX", kMark);
        (*s.capped)->SetActive(false);
        y += 56;
    }

    // Same scheme as StepRow, with three fields to fill. The price tag and the installed mark
    // share a rectangle, so the one should be hidden when the other is shown.
    struct InstallRow {
        const char* name;
        const char* caption;
        const char* op;
        int price;
        GameObject** mark;
        GameObject** tag;
        Button** button;
    };
    const InstallRow installs[] = {
        {"Turbo", "Turbo", "SetTurboCharger", config.turbo, &tuning.TurboTex, &tuning.TurboTexPrice, &tuning.TurboBtn},
        {"Nos", "Nitrous", "SetNOSByToggle", config.nos, &tuning.NosTex, &tuning.NosTexPrice, &tuning.NosBtn},
        {"Exhaust", "Backfire", "SetExhaustFlameByToggle", config.flame, &tuning.ExhaustTex, &tuning.ExhaustTexPrice, &tuning.ExhaustBtn},
        {"Penu", "Pneumatic", "SetPenumatic", config.penu, &tuning.PenuTex, &tuning.PenuTexPrice, &tuning.PenuBtn},
        {"Smoke", "Smoke kit", "SetSmoke", config.smoke, &tuning.SmokeTex, &tuning.SmokeTexPrice, &tuning.SmokeBtn}};
    // Three steps of 56 from 50 end at 218, and this gap starts the installs at 228. The fifth one
    // then ends at 500, clear of the bottom buttons at 536.
    y += 10;
    for (const InstallRow& r : installs) {
        *r.button = ui::MakeButton(scene, std::string(r.name) + "Btn", shop, {10, y, 200, 48}, r.caption);
        (*r.button)->OnClick(tuning, r.op);
        *r.tag = ui::Panel(scene, std::string(r.name) + "TexPrice", shop, {220, y, 170, 48}, kClear);
        // The price is written as text once. A later change to Tuning's price fields would not
        // alter this label.
        ui::Text(scene, "Price", *r.tag, {0, 0, 170, 48}, std::to_string(r.price), 26);
        *r.mark = Badge(scene, std::string(r.name) + "Tex", shop, {220, y, 170, 48}, "Installed", kMark);
        (*r.mark)->SetActive(false);
        y += 56;
    }
    BackButton(scene, shop, {10, 536, 140, 54}, hub);
    // The tune code dialog, for this car's code and for pasting one in.
    if (auto* codes = scene.FindObjectOfType<TuneCode>(true))
        ui::MakeButton(scene, "TuneCodeBtn", shop, {160, 536, 230, 54}, "Tune code")->OnClick(*codes, "OpenTuneCode");

    // The same config values as on the price tags above, so the price shown and the price Tuning
    // holds agree.
    tuning.TurboPrice = config.turbo;
    tuning.NosPrice = config.nos;
    tuning.FlamePrice = config.flame;
    tuning.PenuPrice = config.penu;
    tuning.SmokePrice = config.smoke;
    tuning.Player = sounds.player;
    tuning.BuySound = sounds.buy;
    tuning.Wrench = sounds.wrench;
    tuning.FaildSound = sounds.fail;
}

void BuildTuneCodeDialog(Scene& scene, GameObject* canvas, TuneCode& codes)
{
    GameObject* overlay = nullptr;
    GameObject* box = Overlay(scene, "TuneCodePanel", canvas, {290, 110, 700, 500}, overlay);
    // The manager gets the overlay and not the box, so closing the dialog also removes the dimmed
    // backdrop.
    codes.TuneCodePanel = overlay;
    ui::Text(scene, "TuneCodeTitle", box, {20, 10, 660, 44}, "Tune code", 30);
    ui::Text(scene, "TuneCodeMine", box, {20, 60, 660, 30}, "This car's code", 22);
    codes.CodeTxt = ui::Text(scene, "TuneCodeTxt", box, {20, 92, 500, 52}, "", 30);
    ui::MakeButton(scene, "TuneCodeCopyBtn", box, {530, 92, 150, 52}, "Copy code")->OnClick(codes, "CopyCode");
    codes.CodeInput = Input(scene, "TuneCodeInput", box, {20, 170, 500, 52}, "Paste a tune code here");
    codes.CodeInput->characterLimit = 64;
    ui::MakeButton(scene, "TuneCodeApplyBtn", box, {530, 170, 150, 52}, "Apply code", ui::kAccent)->OnClick(codes, "ApplyCode");
    codes.MessageTxt = ui::Text(scene, "TuneCodeMessage", box, {20, 236, 660, 180}, "", 20, Label::Align::Start);
    Button* close = ui::MakeButton(scene, "TuneCodeCloseBtn", box, {275, 430, 150, 52}, "Close");
    // Closing goes through the manager, as opening does from the tuning shop, and does not hide
    // the overlay directly as the simple dialogs do.
    close->OnClick(codes, "CloseTuneCode");
    close->cancel = true;
    overlay->SetActive(false);
}

void BuildReceiptPanel(Scene& scene, GameObject* canvas)
{
    GameObject* overlay = nullptr;
    GameObject* box = Overlay(scene, "DriveReceiptPanel", canvas, {390, 90, 500, 560}, overlay);
    // The component sits on an object of its own outside the overlay, so hiding the overlay does
    // not deactivate the code that has to show it again.
    auto* receipt = scene.CreateObject("ReceiptPanel")->AddComponent<ReceiptPanel>();
    receipt->Panel = overlay;
    ui::Text(scene, "ReceiptTitle", box, {20, 10, 460, 44}, "Your last drive", 30);
    // Makes one row per wallet reason, so the enum must run from 0 without gaps and keep Count
    // last. Amounts and Rows are filled in step, which makes the reason's number the index into
    // both.
    for (int i = 0; i < int(WalletReason::Count); ++i) {
        // Row 8 starts at 62 + 320 = 382 and ends at 420, just above the total at 430. A tenth
        // reason would run into the total, so the box would need a new layout.
        GameObject* row = ui::Panel(scene, "ReceiptRow" + std::to_string(i), box, {20, 62 + 40.0f * float(i), 460, 38}, kClear);
        ui::Text(scene, "Caption", row, {0, 0, 250, 38}, std::string(ReceiptCaption(WalletReason(i))), 22, Label::Align::Left);
        receipt->Amounts.push_back(ui::Text(scene, "Amount", row, {250, 0, 210, 38}, "", 22, Label::Align::Right));
        receipt->Rows.push_back(row);
    }
    ui::Text(scene, "ReceiptTotalCaption", box, {20, 430, 250, 40}, "Total", 26, Label::Align::Left);
    receipt->TotalTxt = ui::Text(scene, "ReceiptTotal", box, {270, 430, 210, 40}, "", 26, Label::Align::Right);
    Button* ok = ui::MakeButton(scene, "ReceiptOkBtn", box, {175, 490, 150, 52}, "OK", ui::kAccent);
    ok->OnClick(*receipt, "CloseReceipt");
    ok->cancel = true;
    overlay->SetActive(false);
}

void BuildResultDialog(Scene& scene, GameObject* canvas, Tuning& tuning)
{
    GameObject* overlay = nullptr;
    GameObject* box = Overlay(scene, "Sucsess", canvas, {390, 230, 500, 260}, overlay);
    // Tuning holds the overlay and both labels, so it can fill in a heading and a message and then
    // show the one dialog for different results.
    tuning.Sucsess = overlay;
    tuning.HeaderDialog = ui::Text(scene, "HeaderDialog", box, {20, 20, 460, 50}, "", 30);
    tuning.SucsessDialog = ui::Text(scene, "SucsessDialog", box, {20, 84, 460, 90}, "", 24);
    Button* ok = ui::MakeButton(scene, "SucsessOkBtn", box, {175, 190, 150, 52}, "OK");
    // The pointer is captured by value because `overlay` is a local variable that is gone by the
    // time the button is pressed.
    ok->OnClick([overlay] { overlay->SetActive(false); });
    ok->cancel = true;
    overlay->SetActive(false);
}

void BuildAfterMarketShop(Scene& scene, GameObject* canvas, AfterMarket& shopLogic, UiManager& hub, const GarageConfig& config,
                          const Sounds& sounds)
{
    // Takes the same place as the tuning shop, so the two must not be open together.
    GameObject* shop = ui::Panel(scene, "AfterMarket", canvas, {700, 100, 400, 600});
    hub.AfterMarket = shop;
    ui::Text(scene, "Title", shop, {10, 6, 380, 40}, "After-market parts", 30);
    // `buttons` points at the shop logic's own list for that part, which the loop fills with the
    // level buttons.
    struct PartRow {
        const char* name;
        const char* caption;
        const char* op;
        int price;
        std::vector<Button*>* buttons;
    };
    const PartRow rows[] = {{"Headers", "Headers", "BuyHeaders", config.headers, &shopLogic._headersBtn},
                            {"Block", "Engine block", "BuyBlock", config.block, &shopLogic._blockBtn},
                            {"KitMakesh", "Intake kit", "BuyKitMakesh", config.kitMakesh, &shopLogic._kitMakeshBtn},
                            {"PortC", "Port cylinder", "BuyPortc", config.portC, &shopLogic._portcylinder},
                            {"Exhaust", "Exhaust system", "BuyExhaust", config.exhaust, &shopLogic._exhaust},
                            {"Poli", "Polish", "BuyPoli", config.poli, &shopLogic._poli}};
    // Shares 220 units among the levels. With six levels each gets 36.7, of which 4 is the gap,
    // and the last button ends at 366 in the 380 wide row.
    const float buttonWidth = 220.0f / float(config.levels);
    // Six rows at a step of 78 from 54 end at 516, which leaves the back button at 536 free.
    float y = 54;
    for (const PartRow& r : rows) {
        GameObject* row = ui::Panel(scene, std::string(r.name) + "Row", shop, {10, y, 380, 72}, kClear);
        ui::Text(scene, "Name", row, {0, 2, 150, 34}, r.caption, 22, Label::Align::Left);
        ui::Text(scene, "Price", row, {0, 36, 150, 30}, std::to_string(r.price) + " a level", 18, Label::Align::Left);
        // Levels count from 0, so six levels are the buttons 0 to 5 and the operation receives
        // that same number.
        for (int level = 0; level < config.levels; ++level) {
            Button* b = ui::MakeButton(scene, "Level" + std::to_string(level), row,
                                       {150 + buttonWidth * float(level), 10, buttonWidth - 4, 52}, std::to_string(level),
                                       AfterMarket::kRed);
            b->OnClick(shopLogic, r.op, {level});
            // Added in rising order, so a button's index in the list equals its level. The lists
            // only grow here, so building the shop twice on one manager would break that.
            r.buttons->push_back(b);
        }
        y += 78;
    }
    BackButton(scene, shop, {10, 536, 140, 54}, hub);

    // Copies of the prices printed in the rows; both come from the config so that they match.
    shopLogic.HeadersPrice = config.headers;
    shopLogic.BlockPrice = config.block;
    shopLogic.KitMakeshPrice = config.kitMakesh;
    shopLogic.PortCPrice = config.portC;
    shopLogic.ExhaustPrice = config.exhaust;
    shopLogic.PoliPrice = config.poli;
    shopLogic.Player = sounds.player;
    shopLogic.Wrench = sounds.wrench;
    shopLogic.FaildSound = sounds.fail;
    shopLogic.BuySound = sounds.buy;
}

void BuildStartGame(Scene& scene, GameObject* canvas, UiManager& hub, const GarageConfig& config)
{
    GameObject* panel = ui::Panel(scene, "StartGame", canvas, {300, 110, 640, 500});
    hub.StartGame = panel;
    ui::Text(scene, "Title", panel, {20, 10, 600, 44}, "Start game", 32);
    ui::MakeButton(scene, "FreeRoamBtn", panel, {40, 70, 260, 72}, "Free roam", ui::kAccent)->OnClick(hub, "LoadScene", {kFreeRoamScene});

    ui::Text(scene, "TrafficCaption", panel, {40, 170, 560, 34}, "Traffic", 24, Label::Align::Left);
    // Index 0 is the ring for off and index 1 the disc for on. The marks below start with index 0,
    // so no choice looks chosen until the hub sets one.
    hub.btnImg = {ui::RingPicture("TrafficOff", 32, ui::kText), ui::DiscPicture("TrafficOn", 32, ui::kAccent)};
    // The position is the meaning: SetTraffic receives 0 for On, 1 for Off and 2 for Empty.
    // Reordering the captions changes what each button does.
    const char* captions[kTrafficChoices] = {"On", "Off", "Empty"};
    for (int i = 0; i < kTrafficChoices; ++i) {
        Button* b = ui::MakeButton(scene, "TrafficBtn" + std::to_string(i), panel, {40 + 190.0f * float(i), 210, 180, 60}, captions[i]);
        b->OnClick(hub, "SetTraffic", {i});
        // Despite its name the list receives the mark icons and not the buttons, in the order of
        // the choices, so the hub can swap the picture at the chosen index.
        hub.TrafficBtn.push_back(ui::Icon(scene, "Mark", &b->gameObject(), {12, 16, 28, 28}, hub.btnImg[0]));
    }
    ui::Text(scene, "TrafficNumCaption", panel, {40, 290, 560, 34}, "Traffic cars", 24, Label::Align::Left);
    Slider* count = ui::Bar(scene, "TrafficCarsNum", panel, {40, 330, 560, 30}, config.trafficMin, config.trafficMax);
    // This bar takes input from the player, whereas the power and loading bars made by the same
    // helper only display a value.
    count->interactable = true;
    count->OnValueChanged(hub, "SetTrafficNum");
    hub.TrafficCount = count;
    BackButton(scene, panel, {40, 410, 180, 64}, hub);
}

void BuildLoading(Scene& scene, GameObject* canvas, UiManager& hub)
{
    // Fully opaque, unlike the dialog backdrops, so nothing of the garage shows through while a
    // scene loads.
    GameObject* loading = ui::Panel(scene, "Loading", canvas, ui::kFullScreen, {0.02f, 0.02f, 0.04f, 1});
    ui::Text(scene, "LoadingTxt", loading, {340, 300, 600, 60}, "Loading...", 40);
    // Runs from 0 to 1, so whoever drives it must supply a fraction and not a percentage.
    hub.LoadingBar = ui::Bar(scene, "LoadingBar", loading, {340, 400, 600, 30}, 0, 1);
    hub.Loading = loading;
    hub.LoadingG = ui::Panel(scene, "LoadingG", loading, {0, 0, 0, 0}, kClear);
    loading->SetActive(false);
}

void BuildPlaceholders(Scene& scene, GameObject* canvas, UiManager& hub)
{
    // The screenshot mode brings its own panels; this keeps its place.
    GameObject* shot = ui::Panel(scene, "ScreenShot", canvas, {20, 620, 200, 80}, kClear);
    BackButton(scene, shot, {0, 0, 160, 70}, hub);
    hub.ScreenShot = shot;

    hub.StartPanel = ui::Panel(scene, "StartPanel", canvas, ui::kFullScreen, {0.02f, 0.02f, 0.04f, 1});
    ui::Text(scene, "Title", hub.StartPanel, {340, 320, 600, 80}, "Street Garage", 48);
    hub.StartPanel->SetActive(false);
}

void BuildProfile(Scene& scene, GameObject* canvas, ChangeProfile& profile, UiManager& hub, const HubHeader& header)
{
    // The top bar: avatar (opens the profile panel) and name.
    Button* avatarBtn = ui::MakeButton(scene, "AvatarBtn", header.panel, {590, 8, 64, 64}, "");
    // Needs at least one picture in `Avatars`. BuildHubGarage fills the list before the dialogs
    // are built.
    hub.Avatar = ui::Icon(scene, "Avatar", &avatarBtn->gameObject(), {0, 0, 64, 64}, profile.Avatars[0]);
    // `Avatar` collects the icons that show the picture, this one in the header and the one in the
    // panel below, whereas `Avatars` holds the pictures to choose from.
    profile.Avatar.push_back(hub.Avatar);
    profile.Username.push_back(ui::Text(scene, "UserNameTxt", header.panel, {662, 16, 250, 48}, "", 26, Label::Align::Left));

    GameObject* overlay = nullptr;
    GameObject* box = Overlay(scene, "ProfilePanel", canvas, {390, 130, 500, 460}, overlay);
    ui::Text(scene, "Title", box, {20, 10, 460, 44}, "Profile", 30);
    profile.Avatar.push_back(ui::Icon(scene, "Avatar", box, {190, 64, 120, 120}, profile.Avatars[0]));
    ui::MakeButton(scene, "PrvAvatarBtn", box, {100, 94, 64, 64}, "<")->OnClick(profile, "PrvAvatar");
    ui::MakeButton(scene, "NxtAvatarBtn", box, {336, 94, 64, 64}, ">")->OnClick(profile, "NxtAvatar");
    ui::MakeButton(scene, "AvatarOkBtn", box, {140, 196, 220, 52}, "Use this picture", ui::kAccent)->OnClick(profile, "ChangeAvatar");
    // Not the same field as `_username`: this input belongs to the profile panel, the other to the
    // welcome dialog. Both have the limit 24, so a name that fits one fits the other.
    profile.UserName = Input(scene, "UserName", box, {50, 270, 400, 56}, "Your name");
    profile.UserName->characterLimit = 24;
    ui::MakeButton(scene, "NameOkBtn", box, {140, 336, 220, 52}, "Save name", ui::kAccent)->OnClick(profile, "ChangeUserName");
    Button* close = ui::MakeButton(scene, "ProfileCloseBtn", box, {140, 398, 220, 48}, "Close");
    close->OnClick([overlay] { overlay->SetActive(false); });
    close->cancel = true;
    overlay->SetActive(false);
    // Added only now because the lambda copies the pointer, which was still null when the button
    // was made.
    avatarBtn->OnClick([overlay] { overlay->SetActive(true); });

    GameObject* welcomeOverlay = nullptr;
    GameObject* welcome = Overlay(scene, "Welcome", canvas, {390, 170, 500, 380}, welcomeOverlay);
    ui::Text(scene, "Title", welcome, {20, 16, 460, 50}, "Welcome to the garage!", 32);
    ui::Text(scene, "Message", welcome, {20, 74, 460, 50}, "What should we call you?", 24);
    profile._username = Input(scene, "WelcomeName", welcome, {50, 140, 400, 60}, "Your name");
    profile._username->characterLimit = 24;
    Label* error = ui::Text(scene, "ErrorUserName", welcome, {50, 206, 400, 34}, "Please type a name first.", 22);
    error->color = {1, 0.4f, 0.35f, 1};
    profile._errorUserName = &error->gameObject();
    // Hidden until the profile needs it. The field holds the label's object, so the message is
    // shown by activating it and its text stays fixed.
    profile._errorUserName->SetActive(false);
    ui::MakeButton(scene, "WelcomeConfirmBtn", welcome, {50, 260, 190, 70}, "Let's go", ui::kAccent)->OnClick(profile, "SetFirstUserName");
    Button* later = ui::MakeButton(scene, "WelcomeCloseBtn", welcome, {260, 260, 190, 70}, "Later");
    // Runs through the hub's CloseFS instead of just hiding the overlay, so skipping the name is
    // something the hub gets to know about.
    later->OnClick(hub, "CloseFS");
    later->cancel = true;
    profile._welcomePnl = welcomeOverlay;
    // The profile and the hub both point at this one overlay, so either can show or hide it.
    hub.Welcome = welcomeOverlay;
    welcomeOverlay->SetActive(false);
}

} // namespace

void BuildHubGarage(Scene& scene, GameObject* canvas, const HubHeader& header)
{
    Engine& engine = scene.GetEngine();
    // Read once and passed to the builders by reference. They copy what they need, so nothing may
    // keep a reference to it after this function returns.
    const GarageConfig config = LoadGarageConfig(engine.resources);
    const std::vector<std::string> roster = RosterNames(LoadRoster(engine.resources));
    // The wallet has to be in the scene before this call, since the pointer found here is copied
    // into the roster, the tuning and the after-market managers.
    Wallet* wallet = scene.FindObjectOfType<Wallet>();

    // The manager first: its object lives on across scene loads, and everything below reports to it.
    auto* hub = scene.CreateObject("UiManager")->AddComponent<UiManager>();
    GameObject* audio = scene.CreateObject("GarageAudio");
    Sounds sounds{audio->AddComponent<AudioSource>()};
    hub->Player = sounds.player;
    hub->OpenSound = sounds.open;
    hub->BackSound = sounds.back;
    hub->ShopSound = sounds.shop;
    hub->Header = header.panel;
    // Must come before the profile takes over the list further down; pictures are numbered by
    // their position in it.
    for (int i = 0; i < kAvatarCount; ++i) hub->Avatars.push_back(AvatarPicture(i));

    // Must come before the menu and shop builders, which look for the camera glide that this
    // creates.
    GameObject* spawn = BuildGarageRoom(scene, *hub);

    GameObject* rosterObject = scene.CreateObject("SelectPlayer");
    rosterObject->tag = "SelectPlayer";
    auto* cars = rosterObject->AddComponent<selectplayer>();
    cars->CarsName = roster;
    cars->SpawnPoint = spawn;
    cars->GemPic = header.gem;
    cars->Dolar = header.coin;
    cars->_wallet = wallet;
    cars->Player = sounds.player;
    cars->ClickSound = sounds.click;
    cars->ShopSound = sounds.shop;

    auto* tuning = scene.CreateObject("TuningManager")->AddComponent<Tuning>();
    tuning->coin = wallet;
    tuning->CarP = cars;
    // Roster and tuning point at each other, so both objects have to exist before the links can be
    // closed.
    cars->TuningS = tuning;
    // Created ahead of BuildTuningShop, which adds its tune code button only if it finds this
    // component.
    scene.CreateObject("TuneCodeManager")->AddComponent<TuneCode>()->CarP = cars;
    auto* parts = scene.CreateObject("AfterMarketManager")->AddComponent<AfterMarket>();
    // Two fields of the manager, `PriceTXT` and `coin`, receive the same wallet; replace both if
    // the wallet ever changes.
    parts->PriceTXT = wallet;
    parts->coin = wallet;
    parts->_tuning = tuning;
    parts->CarP = cars;
    hub->aftermarket = parts;

    auto* profile = scene.CreateObject("Profile")->AddComponent<ChangeProfile>();
    profile->Avatars = hub->Avatars;
    profile->selectplayer = cars;

    auto* design = scene.CreateObject("GManager")->AddComponent<GManager>();
    design->_stickerNames = config.stickers;
    // The car's paint binds to the picker published here; the customise panel publishes its own.
    scene.CreateObject("ColorPicker")->AddComponent<ColorPickerHost>()->picker = engine.services.colorPicker;

    const PowerBars power = BuildPowerBars(scene, canvas);
    hub->_carPower = power.panel;
    // Tuning is given the bars before any panel is built, so its `check` operation, wired to the
    // menu's tuning button, has them by the first press.
    tuning->EnginePower = power.engine;
    tuning->MaxSpeed = power.speed;
    tuning->Braak = power.brake;

    Button* balance = ui::MakeButton(scene, "BalanceBtn", header.panel, {524, 20, 44, 40}, "+", ui::kAccent);
    balance->OnClick(*hub, "Btn_Balance");

    BuildMainMenu(scene, canvas, *hub, *tuning);
    BuildCarShop(scene, canvas, *cars, *hub, header);
    BuildTuningShop(scene, canvas, *tuning, *hub, config, sounds);
    BuildAfterMarketShop(scene, canvas, *parts, *hub, config, sounds);
    BuildStartGame(scene, canvas, *hub, config);
    BuildHubCustomise(scene, canvas, *hub);
    BuildPlaceholders(scene, canvas, *hub);
}

void BuildHubGarageDialogs(Scene& scene, GameObject* canvas, const HubHeader& header)
{
    // Searches with the flag set, here and below, so a manager is also found when its object is
    // inactive.
    auto* hub = scene.FindObjectOfType<UiManager>(true);
    auto* profile = scene.FindObjectOfType<ChangeProfile>(true);
    auto* tuning = scene.FindObjectOfType<Tuning>(true);
    // The builders below dereference these three without testing them, so a wrong call order stops
    // here with a clear message.
    SG_CHECK(hub && profile && tuning, "the garage's dialogs come after the garage");
    BuildResultDialog(scene, canvas, *tuning);
    BuildReceiptPanel(scene, canvas);
    // Optional, unlike the three checked above: without the component there is neither a dialog
    // nor, in the tuning shop, a button to open it.
    if (auto* codes = scene.FindObjectOfType<TuneCode>(true)) BuildTuneCodeDialog(scene, canvas, *codes);
    BuildMostBuyCar(scene, canvas, *hub);
    BuildProfile(scene, canvas, *profile, *hub, header);
    BuildLoading(scene, canvas, *hub);
    // Has to follow BuildLoading, which sets the two hub fields copied here. The test drive then
    // shares the hub's loading screen, and a scene without one skips this step.
    if (auto* drive = scene.FindObjectOfType<TestDrive>(true)) {
        drive->Loading = hub->Loading;
        drive->LoadingBar = hub->LoadingBar;
    }
    // Every main panel starts hidden; the manager shows the first one when the hub starts.
    hub->KillAll();
}

} // namespace sg
