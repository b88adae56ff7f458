// The world's gas stations, road-side service points and pickups, and the lots they stand on.

#include <cmath>
#include <string>
#include <tuple>

#include "core/text_price.h"
#include "core/wallet.h"
#include "customise/suspension_workshop.h"
#include "customise/test_timer.h"
#include "platform/mirroring.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "scenes/config.h"
#include "scenes/ui_builders.h"
#include "scenes/world_parts.h"
#include "world/engine_button.h"
#include "world/fuel_station.h"
#include "world/gas_station.h"
#include "world/get_reward.h"
#include "world/minimap_view.h"
#include "world/rewarded_scene.h"
#include "world/spawn_reward.h"

namespace sg {

namespace {

// Makes a drawn shape only: a mesh and one material, with no collider. Callers that need something
// solid add a Collider to the returned object. The material pointer is stored as given, so shapes
// handed the same one share it.
GameObject* Shape(Scene& scene, std::string name, GameObject* parent, MeshKind kind, Vec3 size, Vec3 position, MaterialPtr material)
{
    GameObject* o = scene.CreateObject(std::move(name), parent);
    o->localPosition = position;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh.kind = kind;
    r->mesh.size = size;
    r->materials.push_back(std::move(material));
    return o;
}

// Makes a trigger volume whose position is a point on its floor, not its middle. The callers
// attach the component that reacts to it to the same object.
GameObject* Zone(Scene& scene, std::string name, GameObject* parent, Vec3 size, Vec3 position)
{
    GameObject* o = scene.CreateObject(std::move(name), parent);
    o->localPosition = position;
    auto* c = o->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = size;
    // Lifting the centre by half the height puts the bottom at the object's own level: a height of
    // 4 gives a centre at 2 and a span from 0 to 4.
    c->center = {0, size.y / 2, 0};
    return o;
}

/// A service panel: a title, a line of text and a Close button; the caller adds its buttons.
GameObject* AskPanel(Scene& scene, GameObject* hud, std::string name, const std::string& title, const std::string& text)
{
    // The text ends at y 134 and Close starts at y 270, so the callers fit their rows of buttons
    // into the band between them.
    GameObject* panel = ui::Panel(scene, std::move(name), hud, {390, 170, 500, 340});
    ui::Text(scene, "Title", panel, {0, 12, 500, 44}, title, 32);
    ui::Text(scene, "Text", panel, {20, 64, 460, 70}, text, 22);
    Button* close = ui::MakeButton(scene, "CloseBtn", panel, {330, 270, 150, 52}, "Close");
    close->OnClick([panel] { panel->SetActive(false); });
    close->cancel = true;
    // Panels start hidden; a ServicePoint, another button or the service that holds the pointer
    // shows them later.
    panel->SetActive(false);
    return panel;
}

/// A trigger on a lot that shows a panel while the player's car is inside.
class ServicePoint : public Component {
    SG_COMPONENT(ServicePoint)
public:
    // Filled in by BuildServices right after the component is added, hence the null checks below.
    // Lots of the same kind point to one shared panel.
    GameObject* Panel = nullptr;
    void OnTriggerEnter(Collider& other) override
    {
        // Only a collider tagged "Player" counts, so other things crossing the lot neither open
        // nor close the panel.
        if (other.Tag() == "Player" && Panel) Panel->SetActive(true);
    }
    void OnTriggerExit(Collider& other) override
    {
        if (other.Tag() == "Player" && Panel) Panel->SetActive(false);
    }
    void Describe(Describer& d) override { SG_FIELD(d, Panel); }
};

// Gives null for a null root, a missing name or a value that is not an object, so a caller needs
// just one test before walking the members.
const json::Value* Section(const json::Value* root, std::string_view name)
{
    const json::Value* v = root ? root->Find(name) : nullptr;
    return v && v->GetType() == json::Type::Object ? v : nullptr;
}

/// The station's sign: a white fuel drop on green.
TexturePtr FuelSignPicture()
{
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>("FuelSign", kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Takes the middle of the pixel into the range -1 to 1: x = 0 gives -0.984 and x = 63
            // gives 0.984, so the picture is symmetric. Larger dy means a later row.
            const float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
            // A drop: a circle below, narrowing to a point above.
            const float below = dx * dx + (dy - 0.2f) * (dy - 0.2f);
            // The circle is centred at dy 0.2 with a radius of about 0.447. The wedge has no width
            // at dy -0.75 and a half-width of 0.95 * 0.47 = 0.4465 at dy 0.2, so it meets the
            // circle at its widest without a step. Changing one number means changing the other.
            const bool drop = below < 0.2f || (dy < 0.2f && dy > -0.75f && std::abs(dx) < (dy + 0.75f) * 0.47f);
            // A border three pixels wide: the middle of pixel 2 lies at -0.922 and that of pixel 3
            // at -0.891, already inside.
            const bool edge = std::abs(dx) > 0.9f || std::abs(dy) > 0.9f;
            t->SetPixel(x, y, edge ? Color::White() : drop ? Color::White() : Color{0.1f, 0.55f, 0.25f, 1});
        }
    return t;
}

/// A workshop's sign: what it does, read from down the road as a white symbol on the service blue
/// (a wrench for repairs, drops for the car wash, a coil spring for suspension, a fan wheel for the
/// engine, a tyre for the tyre shop).
TexturePtr ServiceSignPicture(const std::string& kind)
{
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>("ServiceSign " + kind, kSize, kSize);
    const Color back{0.12f, 0.3f, 0.7f, 1}, white = Color::White();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (float(x) + 0.5f) / kSize * 2 - 1, v = (float(y) + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            bool mark = false;
            if (kind == "repair") {
                // A bar along the diagonal ending in an open ring.
                const float along = (u + v) * 0.7071f, across = (u - v) * 0.7071f;
                // The ring's centre lies on the diagonal at along = 0.594. Its hole begins 0.13
                // before that, at 0.464, so the bar, which stops at 0.45, joins the ring without
                // filling the hole. The last condition cuts a slot through the far side of the
                // ring, which makes the open jaw.
                const float hx = u - 0.42f, hy = v - 0.42f, head = std::sqrt(hx * hx + hy * hy);
                mark = (std::abs(across) < 0.12f && along > -0.8f && along < 0.45f) ||
                       (head < 0.3f && head > 0.13f && !(hx > 0 && hy > 0 && std::abs(hx - hy) < 0.12f));
            } else if (kind == "carwash") {
                // The first entry has to spell out std::tuple, because the loop's type is deduced
                // from it and the plain braces after it have no type of their own.
                for (const auto& [cx, cy, cr] : {std::tuple{-0.35f, 0.3f, 0.26f}, {0.35f, 0.3f, 0.26f}, {0.0f, -0.3f, 0.3f}}) {
                    const float dx = u - cx, dy = v - cy;
                    mark = mark || (dx * dx + dy * dy < cr * cr);
                }
            } else if (kind == "tuning") {
                // A coil spring: slanted turns between two plates.
                const float turn = std::fmod(v * 3.0f + u * 0.6f + 6.0f, 1.0f);
                // The turns stop at 0.62 and the plates cover 0.64 to 0.80 at both ends; the gap
                // is narrower than a pixel.
                mark = (std::abs(u) < 0.42f && std::abs(v) < 0.62f && turn < 0.3f) || (std::abs(u) < 0.55f && std::abs(std::abs(v) - 0.72f) < 0.08f);
            } else if (kind == "engine") {
                // A fan wheel: a hub and six blades.
                const float a = std::atan2(v, u);
                // The angle times 6 / 2π runs from -3 to 3, and adding 12 keeps it positive for
                // fmod. Each blade fills 0.32 of its 60 degree sector. The r term sweeps the blade
                // round as it goes outwards, by 0.48 of a sector, about 29 degrees, at the rim.
                mark = r < 0.16f || (r < 0.8f && std::fmod(a * 6 / 6.2832f + 12.0f + r * 0.6f, 1.0f) < 0.32f);
            } else {
                // A tyre with its tread.
                const float a = std::atan2(v, u);
                // Sixteen notches are cut only into the outer band, from 0.68 to 0.8, so the ring
                // stays whole further in. Of the kinds that BuildServices gives a sign, only
                // "pneumatic" reaches this branch.
                mark = (r > 0.38f && r < 0.8f && !(r > 0.68f && std::fmod(a * 16 / 6.2832f + 32.0f, 1.0f) < 0.3f)) || r < 0.14f;
            }
            const bool edge = std::abs(u) > 0.9f || std::abs(v) > 0.9f;
            t->SetPixel(x, y, edge || mark ? white : back);
        }
    return t;
}

/// The ribs of a roller door.
TexturePtr RollerDoorPicture()
{
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture>("RollerDoor", kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Four rows make one rib: a dark groove, a bright lip and two plain rows, so 32 rows
            // hold eight whole ribs. A change of kSize should stay a multiple of 4 to keep the
            // last rib complete.
            const float shade = y % 4 == 0 ? 0.42f : y % 4 == 1 ? 0.62f : 0.55f;
            t->SetPixel(x, y, {shade, shade, shade * 1.03f, 1});
        }
    return t;
}

/// One gas station on its lot: canopy, pumps, the station zone and the pump zone, its panel.
GasStation* BuildGasStation(Scene& scene, GameObject* hud, const Lot& lot, int index, const MaterialPtr& canopy, const MaterialPtr& pump)
{
    const std::string id = std::to_string(index);
    GameObject* root = scene.CreateObject("GasStation " + id);
    root->localPosition = lot.centre;
    // The slab is 0.05 thick and centred at 0.02, so its top lies at 0.045, just above the lot's
    // ground level.
    Shape(scene, "Forecourt", root, MeshKind::Box, {lot.size, 0.05f, lot.size}, {0, 0.02f, 0}, Paint("Forecourt", {0.35f, 0.36f, 0.38f, 1}));
    Shape(scene, "Canopy", root, MeshKind::Box, {14, 0.6f, 10}, {0, 5.2f, 0}, canopy);
    for (float x : {-5.5f, 5.5f})
        for (float z : {-3.5f, 3.5f}) {
            GameObject* post = Shape(scene, "Post", root, MeshKind::Cylinder, {0.35f, 5, 0.35f}, {x, 2.5f, z}, canopy);
            // Shape adds no collider, so the posts and pumps get theirs here, of the same size as
            // the mesh; the station's other shapes are only drawn.
            post->AddComponent<Collider>()->size = {0.35f, 5, 0.35f};
        }
    // The canopy's lit underside, the pumps' screens and hoses, the sign's fuel drop: what makes
    // it a gas station from down the road.
    auto light = Paint("Canopy Light", {1, 1, 0.95f, 1});
    light->SetColor("_EmissionColor", {0.55f, 0.55f, 0.5f, 1});
    auto screen = Paint("Pump Screen", {0.05f, 0.12f, 0.08f, 1});
    screen->SetColor("_EmissionColor", {0.1f, 0.45f, 0.2f, 1});
    auto hose = Paint("Pump Hose", {0.08f, 0.08f, 0.09f, 1});
    // The light hangs 0.06 below the canopy's underside at 4.9, so it is not hidden inside it. It
    // is smaller than the canopy, whose shadow already covers its own, so it casts none.
    Shape(scene, "CanopyLight", root, MeshKind::Box, {13.2f, 0.08f, 9.2f}, {0, 4.88f, 0}, light)->GetComponent<MeshRenderer>()->castShadows = false;
    // Slightly wider than the canopy, by 0.05 on each side, so the lit band shows on all four
    // faces instead of sinking into them.
    Shape(scene, "CanopyBand", root, MeshKind::Box, {14.1f, 0.25f, 10.1f}, {0, 5.35f, 0}, light);
    for (float x : {-2.5f, 2.5f}) {
        GameObject* p = Shape(scene, "Pump", root, MeshKind::RoundedBox, {0.8f, 1.6f, 0.6f}, {x, 0.8f, 0}, pump);
        p->GetComponent<MeshRenderer>()->mesh.radius = 0.08f;
        p->AddComponent<Collider>()->size = {0.8f, 1.6f, 0.6f};
        for (float side : {-1.0f, 1.0f}) {
            // Screens and hoses are children of the pump, so these offsets count from its middle:
            // the screen sits at 0.8 + 0.42 = 1.22 above the lot. One screen goes on each z face,
            // one hose on each x side.
            Shape(scene, "Screen", p, MeshKind::Box, {0.5f, 0.32f, 0.03f}, {0, 0.42f, side * 0.31f}, screen);
            Shape(scene, "Hose", p, MeshKind::Box, {0.1f, 0.9f, 0.1f}, {side * 0.45f, -0.05f, 0}, hose);
        }
    }
    auto signPaint = Paint("Station Sign", Color::White());
    signPaint->SetMainTexture(FuelSignPicture());
    signPaint->SetColor("_EmissionColor", {0.15f, 0.15f, 0.15f, 1});
    // The sign stands 3 in from the lot's corner and, being 3 wide, ends 1.5 short of the edge.
    // Its bottom at 4 - 1.5 = 2.5 meets the top of the post below.
    Shape(scene, "Sign", root, MeshKind::Box, {3, 3, 0.3f}, {lot.size / 2 - 3, 4, lot.size / 2 - 3}, signPaint);
    Shape(scene, "SignPost", root, MeshKind::Cylinder, {0.25f, 2.5f, 0.25f}, {lot.size / 2 - 3, 1.25f, lot.size / 2 - 3}, pump);

    // Two nested triggers share the lot's centre: the whole lot for GasStation, and a 12 by 8 area
    // under the canopy for FuelStation. The station is then given the inner one, so the two can
    // work together.
    auto* station = Zone(scene, "StationZone", root, {lot.size, 4, lot.size}, {})->AddComponent<GasStation>();
    auto* fuel = Zone(scene, "PumpZone", root, {12, 3, 8}, {})->AddComponent<FuelStation>();
    station->fuelStation = fuel;

    // Every station makes its own button at this same spot on the driving screen, tied to that
    // station, so it starts hidden and no two should show together.
    station->StartGas = &ui::MakeButton(scene, "StartGas", hud, {540, 510, 200, 60}, "Refuel", ui::kAccent)->gameObject();
    // The handler is named by a string, as in most buttons here, so the compiler does not catch a
    // renamed method; change both together.
    station->StartGas->GetComponent<Button>()->OnClick(*station, "StartGasBtn");
    station->StartGas->SetActive(false);

    GameObject* ask = ui::Panel(scene, "AskPnl " + id, hud, {390, 150, 500, 380});
    ui::Text(scene, "Title", ask, {0, 12, 500, 44}, "Gas station", 32);
    ui::Text(scene, "LitresCaption", ask, {30, 70, 200, 36}, "Litres", 24, Label::Align::Left);
    station->LiterTxt = ui::Text(scene, "LiterTxt", ask, {240, 70, 120, 36}, "0", 24, Label::Align::Left);
    auto* slider = scene.CreateObject("GasSlider", ask)->AddComponent<Slider>();
    slider->rect = {30, 116, 440, 36};
    // SetLtr takes no argument, so the new value is dropped here; the station has the slider
    // itself through GasSlider, set on the next line.
    slider->OnValueChanged([station](float) { station->SetLtr(); });
    station->GasSlider = slider;
    ui::Text(scene, "PriceCaption", ask, {30, 164, 200, 36}, "Price", 24, Label::Align::Left);
    station->PriceTxt = ui::Text(scene, "PriceTxt", ask, {240, 164, 120, 36}, "0", 24, Label::Align::Left);
    ui::MakeButton(scene, "BuyGasBtn", ask, {20, 220, 220, 60}, "Pay", ui::kAccent)->OnClick(*station, "BuyGas");
    ui::MakeButton(scene, "AdGasBtn", ask, {260, 220, 220, 60}, "Free: watch an advert")->OnClick(*station, "AdGas");
    Button* close = ui::MakeButton(scene, "CloseBtn", ask, {175, 300, 150, 56}, "Close");
    close->OnClick([ask] { ask->SetActive(false); });
    close->cancel = true;
    ask->SetActive(false);
    station->AskPnl = ask;
    // The station is not complete yet: BuildServices still gives it the shared NotEnoughCash and
    // LoadingPanel panels.
    return station;
}

} // namespace

// Turns the "lots" object, block pairs listed under each kind, into a flat list in the order of
// the data. A missing section gives an empty list. The kind is not checked here, and two entries
// for the same block both stay in.
std::vector<Lot> ReadLots(const json::Value* root, const CityGrid& grid)
{
    std::vector<Lot> lots;
    const json::Value* all = Section(root, "lots");
    if (!all) return lots;
    // One size for all lots: what the road leaves of a block, less a margin of 8. A block of 80
    // with a road of 12 gives lots of 60.
    const float size = grid.blockSize - grid.roadWidth - 8;
    for (const auto& [kind, list] : all->Members()) {
        if (list.GetType() != json::Type::Array) continue;
        for (const json::Value& at : list.Items()) {
            // An entry that is not an array of at least two values is skipped without a message;
            // values after the second are ignored.
            if (at.GetType() != json::Type::Array || at.Size() < 2) continue;
            // A value that is not a number becomes -1, so the range check below rejects and logs
            // it. Fractions are cut off: 2.7 means block 2.
            const int bx = int(at.Items()[0].AsNumber(-1)), bz = int(at.Items()[1].AsNumber(-1));
            if (bx < 0 || bz < 0 || bx >= grid.blocks || bz >= grid.blocks) {
                LogWarning("world", "lot outside the city: " + kind);
                continue;
            }
            lots.push_back({kind, bx, bz, grid.BlockCentre(bx, bz), size});
        }
    }
    return lots;
}

// Makes a new material on every call, even for a name used before. To share one, keep the pointer
// and pass it on, as BuildServices does for the station colours.
MaterialPtr Paint(std::string name, Color color)
{
    auto m = std::make_shared<Material>(std::move(name));
    m->SetMainColor(color);
    return m;
}

// Needs the "Minimap" object to exist already and returns null without it; the callers here ignore
// the result, so a scene without a map simply has no icons. The place is worked out once, which
// suits things that do not move.
GameObject* MapIcon(Scene& scene, const std::string& name, float x, float z, const TexturePtr& picture)
{
    GameObject* map = scene.Find("Minimap");
    MinimapView* view = map ? map->GetComponent<MinimapView>() : nullptr;
    if (!view) return nullptr;
    float u = 0, v = 0;
    MinimapView::ToMap(view->halfSpan, view->size, x, z, u, v);
    // Half the icon's 14 is taken off both ways, so that its middle, not its corner, marks the
    // spot: u = 100 covers 93 to 107.
    return &ui::Icon(scene, name, map, {u - 7, v - 7, 14, 14}, picture)->gameObject();
}

// Builds the shared panels first and the lots last, because the lots take pointers to the panels.
// RewardedScene collects nearly everything made here. The "Minimap" and "GasRunTime" objects are
// looked up by name, so they must be built before this runs. Both root and wallet may be null.
void BuildServices(Scene& scene, GameObject* hud, const json::Value* root, const std::vector<Lot>& lots, Wallet* wallet)
{
    // The wallet's sounds, as the garage has them.
    if (wallet) {
        auto* sounds = wallet->gameObject().AddComponent<TextPrice>();
        sounds->Player = wallet->gameObject().AddComponent<AudioSource>();
        sounds->BuySound = ui::Sound("Buy", 0.4f);
        sounds->BuyGemSound = ui::Sound("BuyGem", 0.4f);
        sounds->FailSound = ui::Sound("Fail", 0.3f);
    }
    auto* services = scene.CreateObject("RewardedScene")->AddComponent<RewardedScene>();
    services->placement = ConfigText(scene.GetEngine().resources, "worldRewardedPlacement");
    services->Controlls = hud;

    auto* engineSwitch = scene.CreateObject("EngineSwitch", hud)->AddComponent<EngineButton>();
    Button* start = ui::MakeButton(scene, "EngineBtn", hud, {300, 630, 160, 60}, "Start engine", ui::kAccent);
    start->OnClick(*engineSwitch, "StartEngine");
    start->gameObject().SetActive(false);
    // The switch keeps the button's object, which starts hidden, so that it can be shown later.
    engineSwitch->Button = &start->gameObject();

    // Shared panels.
    GameObject* loading = ui::Panel(scene, "LoadingPanel", hud, {440, 300, 400, 120});
    ui::Text(scene, "Text", loading, {0, 30, 400, 60}, "Loading advert...", 28);
    loading->SetActive(false);
    services->LoadingPanel = loading;
    // One panel for every shortage of money: RewardedScene and all gas stations point to it.
    GameObject* shortage = AskPanel(scene, hud, "NotEnoughCash", "Not enough money", "Earn more by drifting, missions and races.");
    services->NotEnoughCash = shortage;

    // Emergency fuel, from the out-of-fuel panel or the fuel bar.
    GameObject* askGas = AskPanel(scene, hud, "AskGas", "Emergency fuel", "A can of fuel brought to your car.");
    ui::MakeButton(scene, "BuyGasRunBtn", askGas, {20, 160, 220, 60}, "20 litres: 1 gem", ui::kAccent)->OnClick(*services, "BuyGasRun");
    // All the advert buttons of RewardedScene call the same method, ADBtn; the constant passed
    // with it says which reward is meant.
    ui::MakeButton(scene, "AdFuelBtn", askGas, {260, 160, 220, 60}, "10 litres: watch an advert")
        ->OnClick(*services, "ADBtn", {RewardedScene::kEmergencyFuel});
    services->AskGas = askGas;
    // Over the end of the fuel bar: beside it, a notch would push it under the settings button.
    ui::MakeButton(scene, "FuelHelpBtn", hud, {170, 6, 110, 36}, "Buy fuel")->OnClick([askGas] { askGas->SetActive(true); });
    // Without an out-of-fuel panel in the scene this button is left out, and the one by the fuel
    // bar still opens the same panel.
    if (GameObject* empty = scene.Find("GasRunTime"))
        ui::MakeButton(scene, "EmergencyFuelBtn", empty, {150, 120, 200, 56}, "Emergency fuel", ui::kAccent)
            ->OnClick([askGas] { askGas->SetActive(true); });

    // Free rewards for adverts, from a button on the driving screen.
    GameObject* choose = AskPanel(scene, hud, "_chooseReward", "Free rewards", "Watch an advert and take a reward.");
    // The amounts and prices in the captions are plain text and are not passed to the handler.
    // Changing what a service gives or costs means changing its caption here as well.
    ui::MakeButton(scene, "AdMoneyBtn", choose, {20, 160, 220, 60}, "400 money", ui::kMoneyGold)->OnClick(*services, "ADBtn", {RewardedScene::kMoney});
    ui::MakeButton(scene, "AdGemsBtn", choose, {260, 160, 220, 60}, "2 gems", ui::kGemCyan)->OnClick(*services, "ADBtn", {RewardedScene::kGems});
    services->_chooseReward = choose;
    Button* rewards = ui::MakeButton(scene, "FreeRewardsBtn", hud, {1100, 640, 160, 56}, "Free rewards");
    rewards->OnClick([choose] { choose->SetActive(true); });
    // It stays by the pedals and the map by the steering, whichever way the screen reads.
    rewards->gameObject().AddComponent<KeepDirection>();

    // Road-side services on their lots.
    GameObject* askRepair = AskPanel(scene, hud, "AskRepair", "Repair shop", "Body and wheels as new.");
    ui::MakeButton(scene, "BuyRepairBtn", askRepair, {20, 160, 220, 60}, "Repair: 200", ui::kAccent)->OnClick(*services, "BuyRepair");
    ui::MakeButton(scene, "AdRepairBtn", askRepair, {260, 160, 220, 60}, "Free: watch an advert")->OnClick(*services, "ADBtn", {RewardedScene::kRepair});
    services->AskRepair = askRepair;

    // This panel works the springs; askPenu, further down, is the one that offers them. The lot's
    // trigger shows only askPenu, while PenuPanel is just handed to RewardedScene.
    GameObject* penu = AskPanel(scene, hud, "PenuPanel", "Air suspension", "Raise or drop the car on its air springs.");
    auto* workshop = scene.FindObjectOfType<SuspensionWorkshop>(true);
    // A workshop already in the scene is used again, so all the buttons below act on that one.
    // Otherwise one is made here, so the pointer is set from here on.
    if (!workshop) workshop = scene.CreateObject("CustomizerExample")->AddComponent<SuspensionWorkshop>();
    ui::MakeButton(scene, "HydroUpBtn", penu, {20, 160, 140, 60}, "Raise")->OnClick(*workshop, "HydroUp");
    ui::MakeButton(scene, "FrontHidroBtn", penu, {180, 160, 140, 60}, "Front hop")->OnClick(*workshop, "FrontHidro");
    ui::MakeButton(scene, "RearHidroBtn", penu, {340, 160, 140, 60}, "Rear hop")->OnClick(*workshop, "RearHidro");
    services->PenuPanel = penu;
    GameObject* askPenu = AskPanel(scene, hud, "AskPenu", "Air suspension kit", "Use the air springs while you drive.");
    ui::MakeButton(scene, "BuyPenuBtn", askPenu, {20, 160, 220, 60}, "Use it: 200", ui::kAccent)->OnClick(*services, "BuyPenu");
    ui::MakeButton(scene, "AdPenuBtn", askPenu, {260, 160, 220, 60}, "Free: watch an advert")->OnClick(*services, "ADBtn", {RewardedScene::kPneumatic});
    services->AskPenu = askPenu;

    GameObject* askSusp = AskPanel(scene, hud, "AskSuspension", "Suspension tuning", "Set the ride height, then keep it or try it.");
    ui::MakeButton(scene, "FrontUpBtn", askSusp, {20, 130, 110, 48}, "Front up")->OnClick(*workshop, "SetFrontLEFTSuspensionDistancesHigh");
    ui::MakeButton(scene, "FrontDownBtn", askSusp, {140, 130, 110, 48}, "Front down")->OnClick(*workshop, "SetFrontLeftSuspensionDistancesDown");
    ui::MakeButton(scene, "RearUpBtn", askSusp, {260, 130, 110, 48}, "Rear up")->OnClick(*workshop, "SetREARLEFTSuspensionDistancesHigh");
    ui::MakeButton(scene, "RearDownBtn", askSusp, {380, 130, 110, 48}, "Rear down")->OnClick(*workshop, "SetREARLEFTSuspensionDistancesDown");
    ui::MakeButton(scene, "BuyTuningBtn", askSusp, {20, 200, 220, 60}, "Keep it: 5 gems", ui::kAccent)->OnClick(*services, "BuyTuning");
    ui::MakeButton(scene, "AdTuningBtn", askSusp, {260, 200, 220, 60}, "Test drive: watch an advert")->OnClick(*services, "ADBtn", {RewardedScene::kTestDrive});
    services->AskSuspension = askSusp;
    GameObject* askEngine = AskPanel(scene, hud, "AskEngine", "Engine tuning", "Shift points of the gearbox.");
    // Two fixed thresholds stand in for a slider: 0.6 for early shifts and 0.95 for late ones.
    ui::MakeButton(scene, "ShiftEarlyBtn", askEngine, {20, 130, 220, 48}, "Shift early")->OnClick(*workshop, "SetGearShiftingThresholdBySlider", {0.6f});
    ui::MakeButton(scene, "ShiftLateBtn", askEngine, {260, 130, 220, 48}, "Shift late")->OnClick(*workshop, "SetGearShiftingThresholdBySlider", {0.95f});
    // The engine and suspension panels share BuyTuning and kTestDrive, and neither call says which
    // panel it came from.
    ui::MakeButton(scene, "BuyEngineBtn", askEngine, {20, 200, 220, 60}, "Keep it: 5 gems", ui::kAccent)->OnClick(*services, "BuyTuning");
    ui::MakeButton(scene, "AdEngineBtn", askEngine, {260, 200, 220, 60}, "Test drive: watch an advert")->OnClick(*services, "ADBtn", {RewardedScene::kTestDrive});
    services->AskEngine = askEngine;
    // Closing a tuning panel gives back the stored settings.
    for (GameObject* p : {askSusp, askEngine})
        if (GameObject* close = p->FindChild("CloseBtn")) close->GetComponent<Button>()->OnClick(*services, "CloseTuning");

    GameObject* askWash = AskPanel(scene, hud, "AskCarWash", "Car wash", "Drive out shining.");
    ui::MakeButton(scene, "BuyCarwashBtn", askWash, {20, 160, 220, 60}, "Wash: 2 gems", ui::kAccent)->OnClick(*services, "BuyCarwash");
    ui::MakeButton(scene, "AdWashBtn", askWash, {260, 160, 220, 60}, "Free: watch an advert")->OnClick(*services, "ADBtn", {RewardedScene::kCarWash});
    services->AskCarWash = askWash;
    GameObject* panelM = ui::Panel(scene, "PanelM", hud, {560, 80, 160, 44}, Color::Clear());
    services->PanelM = panelM;

    // Made once before the loop, so all lots share these materials and icon pictures.
    auto canopy = Paint("Station Canopy", {0.85f, 0.85f, 0.82f, 1});
    auto pump = Paint("Station Red", {0.85f, 0.15f, 0.12f, 1});
    auto servicePaint = Paint("Service Blue", {0.15f, 0.35f, 0.75f, 1});
    auto roofPaint = Paint("Service Roof", {0.22f, 0.23f, 0.26f, 1});
    auto doorPaint = Paint("Roller Door", Color::White());
    doorPaint->SetMainTexture(RollerDoorPicture());
    auto gasIcon = ui::DiscPicture("GasIcon", 16, {0.95f, 0.2f, 0.15f, 1});
    auto serviceIcon = ui::DiscPicture("ServiceIcon", 16, {0.3f, 0.5f, 1, 1});
    int stations = 0;
    for (const Lot& lot : lots) {
        // The dash keeps names apart: blocks 1 and 12 give "1-12", blocks 11 and 2 give "11-2".
        const std::string id = std::to_string(lot.bx) + "-" + std::to_string(lot.bz);
        if (lot.kind == "gas") {
            GasStation* station = BuildGasStation(scene, hud, lot, stations++, canopy, pump);
            station->NotEnoughCash = shortage;
            station->LoadingPanel = loading;
            // An advert for fuel serves the first station; a station's own advert serves itself.
            if (!services->gasStation) services->gasStation = station;
            MapIcon(scene, "GasIcon " + id, lot.centre.x, lot.centre.z, gasIcon);
            continue;
        }
        GameObject* panel = lot.kind == "repair"      ? askRepair
                            : lot.kind == "carwash"   ? askWash
                            : lot.kind == "tuning"    ? askSusp
                            : lot.kind == "engine"    ? askEngine
                            : lot.kind == "pneumatic" ? askPenu
                                                      : nullptr;
        // A lot of an unknown kind builds nothing, neither yard nor map icon, and leaves no
        // message.
        if (!panel) continue;
        GameObject* root = scene.CreateObject("Service " + lot.kind + " " + id);
        root->localPosition = lot.centre;
        Shape(scene, "Yard", root, MeshKind::Box, {lot.size, 0.05f, lot.size}, {0, 0.02f, 0}, Paint("Yard", {0.4f, 0.4f, 0.42f, 1}));
        // The shed is 8 deep and ends 1 short of the lot's back edge. On a lot of 60 its centre is
        // at z 25 and it covers 21 to 29, with its front towards the yard on the lower z side.
        GameObject* shed = Shape(scene, "Shed", root, MeshKind::Box, {16, 6, 8}, {0, 3, lot.size / 2 - 5}, servicePaint);
        shed->AddComponent<Collider>()->size = {16, 6, 8};
        shed->tag = "Wall";
        // A workshop, not a box: a roof, a roller door onto the yard and a lit sign of what it does.
        Shape(scene, "Roof", shed, MeshKind::Box, {16.8f, 0.35f, 8.8f}, {0, 3.15f, 0}, roofPaint);
        // Positions on the shed count from its middle, 3 above the ground: the door's centre is at
        // 2.2, so with a height of 4.4 it stands on the ground. At z -4.02 it sticks out a little
        // from the front face at -4.
        Shape(scene, "Door", shed, MeshKind::Box, {9, 4.4f, 0.12f}, {0, -0.8f, -4.02f}, doorPaint);
        auto sign = Paint("ServiceSign " + lot.kind, Color::White());
        sign->SetMainTexture(ServiceSignPicture(lot.kind));
        sign->SetColor("_EmissionColor", {0.25f, 0.25f, 0.25f, 1});
        // One sign on each side of the door: they begin 4.9 from the middle, and the door ends at
        // 4.5.
        for (float x : {-6.0f, 6.0f}) Shape(scene, "Sign", shed, MeshKind::Box, {2.2f, 2.2f, 0.15f}, {x, 0.6f, -4.1f}, sign);
        // The zone covers the open yard but stops 2 before the shed. On a lot of 60 it runs from z
        // -29 to 19, and the shed's front is at 21.
        GameObject* entry = Zone(scene, "Entry", root, {lot.size, 4, lot.size - 12}, {0, 0, -5});
        entry->AddComponent<ServicePoint>()->Panel = panel;
        MapIcon(scene, "ServiceIcon " + id, lot.centre.x, lot.centre.z, serviceIcon);
        if (lot.kind == "carwash") {
            // RewardedScene holds one car wash only, so with several such lots the last one built
            // is the one it keeps.
            services->EnterCarWash = entry;
            GameObject* arch = Shape(scene, "Carwash", root, MeshKind::Box, {7, 0.8f, 2}, {0, 4.2f, -4}, servicePaint);
            arch->AddComponent<Animator>();
            services->Carwash = arch;
            GameObject* pos = scene.CreateObject("CarPos", root);
            // Arch, water and car position share z -4, so the car stands under the arch and within
            // the water once that is shown.
            pos->localPosition = {0, 0.3f, -4};
            services->CarPos = pos;
            GameObject* water = Shape(scene, "Water", root, MeshKind::Box, {6, 3.5f, 5}, {0, 2, -4}, Paint("Water", {0.5f, 0.75f, 1, 0.35f}));
            water->SetActive(false);
            services->Water = water;
        }
    }
    if (stations == 0) LogWarning("world", "world.json has no gas station");

    // Pickups: two arrays of points on the roads, from world.json.
    auto* pickups = scene.CreateObject("SpawnReward")->AddComponent<SpawnReward>();
    // Looked up directly, because Section accepts only objects and this is an array.
    const json::Value* points = root ? root->Find("pickups") : nullptr;
    if (points && points->GetType() == json::Type::Array)
        for (std::size_t list = 0; list < 2 && list < points->Size(); ++list) {
            const json::Value& row = points->Items()[list];
            // The row number alone decides which list is filled, so a bad first row leaves its
            // list empty and does not move the second row into it. Rows after the second are not
            // read.
            if (row.GetType() != json::Type::Array) continue;
            int n = 0;
            for (const json::Value& p : row.Items()) {
                if (p.GetType() != json::Type::Array || p.Size() < 2) continue;
                GameObject* o = scene.CreateObject("PickupPoint " + std::to_string(list) + "-" + std::to_string(n++));
                // A pair holds x and z on the ground: [12, -40] becomes (12, 0, -40). A value that
                // is not a number counts as 0.
                o->localPosition = {float(p.Items()[0].AsNumber(0)), 0, float(p.Items()[1].AsNumber(0))};
                (list == 0 ? pickups->SpawnPoints : pickups->SpawnPoints2).push_back(o);
            }
        }
}

// Only registers the builders under their names; the objects are made when a prefab is used, so
// this must run before anything asks for "Money", "Diamond" or "TimerTest".
void RegisterServicePrefabs(Engine& engine)
{
    auto gold = Paint("Pickup Gold", {1, 0.8f, 0.15f, 1});
    auto cyan = Paint("Pickup Gem", {0.3f, 0.9f, 1, 1});
    for (bool gem : {false, true}) {
        const MaterialPtr paint = gem ? cyan : gold;
        // The builder runs after this function has returned, so it captures by value; its copy of
        // the pointer keeps the material alive, and all pickups of that kind share it.
        engine.resources.RegisterPrefab(gem ? "Diamond" : "Money", [gem, paint](GameObject& root) {
            Scene& scene = root.GetScene();
            GameObject* shape = Shape(scene, "Body", &root, gem ? MeshKind::Sphere : MeshKind::Cylinder,
                                     gem ? Vec3{1.2f, 1.2f, 1.2f} : Vec3{1.4f, 0.3f, 1.4f}, {0, 1.2f, 0}, paint);
            // The coin is a flat cylinder, so it is turned to stand on its edge; the gem's sphere
            // needs no turn.
            if (!gem) shape->localRotation = Quat::Euler(90, 0, 0);
            auto* c = root.AddComponent<Collider>();
            c->isTrigger = true;
            // The trigger sits on the root beside GetReward, not on the body, and is wider than
            // it. With the centre at 1.5 it reaches from the ground to 3.
            c->size = {3, 3, 3};
            c->center = {0, 1.5f, 0};
            root.AddComponent<GetReward>()->Gem = gem;
        });
    }
    engine.resources.RegisterPrefab("TimerTest", [](GameObject& root) {
        // Below the clock and the key help, saying what the countdown counts.
        Scene& scene = root.GetScene();
        GameObject* box = ui::Panel(scene, "Box", &root, {-20, 64, 200, 70}, {0.05f, 0.05f, 0.08f, 0.75f});
        ui::Text(scene, "Caption", box, {0, 2, 200, 26}, "Test drive", 18);
        // 90 is only the first text shown, put in the timer's own format.
        Label* time = ui::Text(scene, "Time", box, {0, 26, 200, 42}, TestTimer::Display(90), 30);
        // The tag comes from TestTimer's own constant, and is set before the timer is added so
        // that the label is already marked by then.
        time->gameObject().tag = std::string(TestTimer::kDisplayTag);
        root.AddComponent<TestTimer>();
    });
}

} // namespace sg
