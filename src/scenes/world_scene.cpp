// The free-roam world (build index 2): the city of assets/world.json (a grid of roads with
// junctions, buildings, barriers), traffic on its lanes, speed cameras, the delivery missions with
// their police and countdown, the drift scorer and the driving screen.

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/back_key.h"
#include "core/keys.h"
#include "core/level_xp.h"
#include "core/wallet.h"
#include "customise/random_parts.h"
#include "customise/suspension_workshop.h"
#include "garage/loadplayer.h"
#include "modes/enter.h"
#include "modes/levels.h"
#include "modes/marker_warp.h"
#include "modes/timer_count_down.h"
#include "platform/kits/driving_controls.h"
#include "platform/mirroring.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "world/drift_manager.h"
#include "world/drive_receipt.h"
#include "world/near_miss.h"
#include "world/nm_c.h"
#include "world/headlight_switch.h"
#include "world/key_help.h"
#include "world/drift_heat_map.h"
#include "world/map_mirror.h"
#include "world/minimap_view.h"
#include "world/pause_menu.h"
#include "world/police_chase.h"
#include "world/police_hit.h"
#include "world/rewardpnl_manager.h"
#include "world/speed_cam_icon.h"
#include "world/speed_camera.h"
#include "world/traffic_wheels.h"
#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/road_network.h"
#include "platform/widgets.h"
#include "scenes/car_mesh.h"
#include "scenes/city_props.h"
#include "scenes/traffic_looks.h"
#include "scenes/car_models.h"
#include "scenes/car_roster.h"
#include "scenes/scenes.h"
#include "settings/game_multi_lang.h"
#include "scenes/settings_menu.h"
#include "scenes/ui_builders.h"
#include "scenes/world_parts.h"

namespace sg {
namespace {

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

/// A generated mesh of the city shown at `at` under `parent`.
GameObject* ShowMesh(Scene& scene, const char* name, GameObject* parent, Vec3 at, const Mesh& mesh, const MaterialPtr& paint,
                     bool shadows)
{
    GameObject* o = scene.CreateObject(name, parent);
    o->localPosition = at;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->materials = {paint};
    r->castShadows = shadows;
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
    hud->AddComponent<DrivingControls>();
    ui::Icon(scene, "FuelIcon", hud, {20, 14, 30, 30}, ui::FuelPicture("FuelIcon", 32));
    ui::Text(scene, "FuelCaption", hud, {56, 16, 120, 30}, "Fuel", 22, Label::Align::Left);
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
    trunk->rect = {20, 94, 250, 48};
    trunk->caption = "Open trunk";
    trunk->OnValueChanged(*loader, "OpenTrunk");
    ui::MakeButton(scene, "ResetBtn", hud, {20, 156, 160, 56}, "Reset car")->OnClick(*loader, "RestartPos");
    // Not on the button: a hidden button's components stop, and it must come back when the player
    // turns from the touch screen to the mouse.
    auto* lights = scene.CreateObject("HeadlightSwitch", hud)->AddComponent<HeadlightSwitch>();
    lights->_button = ui::MakeButton(scene, "LightsBtn", hud, {190, 156, 110, 56}, "Lights");
    lights->_button->OnClick(*lights, "Switch");
    lights->litColor = ui::kAccent;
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

/// The city as designed in world.json; missing entries keep these values.
struct CityPlan {
    int blocks = 8;
    float blockSize = 60;
    float roadWidth = 12;
    float laneOffset = 3;
    Vec3 spawn{0, 0.05f, -30};
    float spawnYaw = 0;
    int driftMode = 0;
    int nearMissKmh = 60;
    float policeBehind = 60;
    const json::Value* cameras = nullptr;
    const json::Value* barriers = nullptr;
    const json::Value* missions = nullptr;
    std::vector<Lot> lots;
    CityGrid Grid() const { return {blocks, blockSize, roadWidth}; }
    bool IsLot(int bx, int bz) const
    {
        return std::any_of(lots.begin(), lots.end(), [&](const Lot& l) { return l.bx == bx && l.bz == bz; });
    }
    float HalfSpan() const { return float(blocks) * blockSize / 2; }
};

float Num(const json::Value& v, std::string_view name, float def)
{
    const json::Value* f = v.Find(name);
    return f ? float(f->AsNumber(def)) : def;
}

float Item(const json::Value* list, std::size_t i, float def)
{
    return list && list->GetType() == json::Type::Array && i < list->Size() ? float(list->Items()[i].AsNumber(def)) : def;
}

CityPlan ReadPlan(const json::Value* root)
{
    CityPlan plan;
    if (!root) return plan;
    plan.blocks = std::max(1, int(Num(*root, "blocks", float(plan.blocks))));
    plan.blockSize = Num(*root, "blockSize", plan.blockSize);
    plan.roadWidth = Num(*root, "roadWidth", plan.roadWidth);
    plan.laneOffset = Num(*root, "laneOffset", plan.laneOffset);
    const json::Value* spawn = root->Find("spawn");
    plan.spawn = {Item(spawn, 0, 0), 0.05f, Item(spawn, 1, -30)};
    plan.spawnYaw = Item(spawn, 2, 0);
    plan.driftMode = int(Num(*root, "driftMode", 0));
    if (const json::Value* traffic = root->Find("traffic")) plan.nearMissKmh = int(Num(*traffic, "nearMissKmh", 60));
    plan.policeBehind = Num(*root, "policeBehind", plan.policeBehind);
    plan.cameras = root->Find("speedCameras");
    plan.barriers = root->Find("barriers");
    plan.missions = root->Find("missions");
    plan.lots = ReadLots(root, plan.Grid());
    return plan;
}

GameObject* Solid(Scene& scene, std::string name, GameObject* parent, Vec3 size, Vec3 position, std::string tag)
{
    GameObject* o = scene.CreateObject(std::move(name), parent);
    o->localPosition = position;
    o->tag = std::move(tag);
    o->AddComponent<Collider>()->size = size;
    return o;
}

GameObject* Trigger(Scene& scene, std::string name, GameObject* parent, Vec3 size, Vec3 center)
{
    GameObject* o = scene.CreateObject(std::move(name), parent);
    auto* c = o->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = size;
    c->center = center;
    return o;
}

/// Roads on the grid lines, each a collider tagged "Road" under its strip.
void BuildRoads(Scene& scene, const CityPlan& plan)
{
    const float half = plan.HalfSpan();
    const float length = 2 * half + plan.roadWidth;
    auto asphalt = Paint("Asphalt", Color::White());
    GameObject* roads = scene.CreateObject("Roads");
    for (int i = 0; i <= plan.blocks; ++i) {
        const float c = -half + float(i) * plan.blockSize;
        GameObject* ns = Block(scene, "Road NS " + std::to_string(i), MeshKind::RoadStrip, {plan.roadWidth, 0, length},
                               {c, 0.01f, 0}, asphalt);
        ns->SetParent(roads);
        Solid(scene, "Surface", ns, {plan.roadWidth, 0.2f, length}, {0, -0.11f, 0}, "Road");
        GameObject* ew = Block(scene, "Road EW " + std::to_string(i), MeshKind::RoadStrip, {plan.roadWidth, 0, length},
                               {0, 0.012f, c}, asphalt);
        ew->localRotation = Quat::Euler(0, 90, 0);
        ew->SetParent(roads);
        Solid(scene, "Surface", ew, {plan.roadWidth, 0.2f, length}, {0, -0.11f, 0}, "Road");
    }
    // Zebra crossings at every junction's mouths: one mesh, shown at each junction.
    const Mesh crossings = city_props::Crossings(plan.roadWidth);
    auto roadPaint = Paint("Road Paint", {0.9f, 0.9f, 0.86f, 1});
    // Signs: the roads along x stop and give way at alternate junctions, those along z carry
    // direction signs before one and speed limits past the next. One mesh per junction, shared by every junction with the same signs.
    auto signPaint = Paint("Road Signs", Color::White());
    signPaint->SetMainTexture(city_props::SignPicture());
    std::map<int, Mesh> signMeshes;
    const int last = plan.blocks;
    for (int i = 0; i <= plan.blocks; ++i)
        for (int j = 0; j <= plan.blocks; ++j) {
            const Vec3 centre{-half + float(i) * plan.blockSize, 0, -half + float(j) * plan.blockSize};
            ShowMesh(scene, "Crossing", roads, centre, crossings, roadPaint, false);
            using Signs = city_props::JunctionSigns;
            Signs signs;
            const bool into[4] = {j > 0, j < last, i > 0, i < last}, outOf[4] = {j < last, j > 0, i < last, i > 0};
            // Two kinds of junction in turn, so that few meshes serve them all and draw together.
            const bool even = (i + j) % 2 == 0;
            const Signs::In crossing = even ? Signs::Stop : Signs::GiveWay;
            const Signs::In along = even ? Signs::Directions : Signs::None;
            const Signs::In kinds[4] = {along, along, crossing, crossing};
            for (int h = 0; h < 4; ++h) {
                signs.in[h] = into[h] ? kinds[h] : Signs::None;
                signs.limit[h] = outOf[h] && h < 2 && !even;
            }
            auto mesh = signMeshes.find(signs.Key());
            if (mesh == signMeshes.end()) mesh = signMeshes.emplace(signs.Key(), city_props::JunctionSignsMesh(signs, plan.roadWidth)).first;
            ShowMesh(scene, "Signs", roads, centre, mesh->second, signPaint, false);
        }
    // The lots' own signs at their mouths: car parks a parking sign, forecourts a way in and out.
    std::map<std::pair<bool, float>, Mesh> lotSigns;
    for (const Lot& lot : plan.lots) {
        const std::pair<bool, float> key{lot.kind == "parking", lot.size};
        auto mesh = lotSigns.find(key);
        if (mesh == lotSigns.end()) mesh = lotSigns.emplace(key, city_props::LotSignsMesh(key.first, key.second)).first;
        ShowMesh(scene, "Lot Signs", roads, lot.centre, mesh->second, signPaint, false);
    }
}

constexpr int kDesignedTrafficSetting = keys::kFirstTrafficCarsNum;

/// The lane graph of the grid: two lanes (keeping right) on every stretch of road between two
/// junctions, and at each junction a connecting lane from every lane that arrives to every lane
/// that leaves, except straight back.
void BuildRoadNetwork(Scene& scene, const CityPlan& plan)
{
    auto* net = scene.CreateObject("RoadNetwork")->AddComponent<RoadNetwork>();
    // The traffic-count setting: 5 (its first-start value) is the city as designed, 0 empties it.
    net->trafficScale = float(scene.GetEngine().Store().GetInt(keys::kTrafficCarsNum, kDesignedTrafficSetting)) / kDesignedTrafficSetting;
    const int n = plan.blocks + 1;
    const float half = plan.HalfSpan();
    const float o = plan.laneOffset;
    const float e = plan.roadWidth / 2; // a junction's mouth, from its centre
    auto at = [&](int i) { return -half + float(i) * plan.blockSize; };
    const float cruise = 50 / 3.6f;
    struct End {
        int lane;
        Vec3 point, dir;
    };
    std::vector<std::vector<End>> arriving(std::size_t(n * n)), leaving(std::size_t(n * n));
    auto junction = [n](int i, int j) { return std::size_t(i * n + j); };
    auto road = [&](Vec3 a, Vec3 b, std::size_t from, std::size_t to) {
        const int lane = net->AddLane({a, b}, cruise);
        const Vec3 dir = (b - a).Normalized();
        leaving[from].push_back({lane, a, dir});
        arriving[to].push_back({lane, b, dir});
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const float c = at(i), z0 = at(j) + e, z1 = at(j + 1) - e;
            // Along z at x = c: +z on the +x side, -z on the -x side.
            road({c + o, 0, z0}, {c + o, 0, z1}, junction(i, j), junction(i, j + 1));
            road({c - o, 0, z1}, {c - o, 0, z0}, junction(i, j + 1), junction(i, j));
            // Along x at z = c: +x on the -z side.
            const float x0 = at(j) + e, x1 = at(j + 1) - e;
            road({x0, 0, c - o}, {x1, 0, c - o}, junction(j, i), junction(j + 1, i));
            road({x1, 0, c + o}, {x0, 0, c + o}, junction(j + 1, i), junction(j, i));
        }
    for (std::size_t k = 0; k < arriving.size(); ++k)
        for (const End& in : arriving[k])
            for (const End& out : leaving[k]) {
                const float along = in.dir.Dot(out.dir);
                if (along < -0.5f) continue; // straight back
                std::vector<Vec3> points;
                if (along > 0.5f) {
                    points = {in.point, out.point};
                } else {
                    // A quarter turn: a curve through the corner where the two lanes' lines meet.
                    const Vec3 corner = in.point + in.dir * (out.point - in.point).Dot(in.dir);
                    for (int s = 0; s <= 6; ++s) {
                        const float t = float(s) / 6;
                        points.push_back(in.point * ((1 - t) * (1 - t)) + corner * (2 * t * (1 - t)) + out.point * (t * t));
                    }
                }
                const float radius = (out.point - in.point).Dot(in.dir);
                const float limit = along > 0.5f ? cruise : std::max(4.0f, std::sqrt(3.0f * std::abs(radius)));
                const int connector = net->AddLane(std::move(points), limit, int(k));
                net->Connect(in.lane, connector);
                net->Connect(connector, out.lane);
            }
    net->FindConflicts(4.5f);
}

/// Lit-window patterns the buildings share, each unlike its neighbours'.
constexpr int kWindowPatterns = 5;

/// One building per block, its height varying over the grid; the city's edge walled in.
void BuildBlocks(Scene& scene, const CityPlan& plan)
{
    const float half = plan.HalfSpan();
    const float footprint = plan.blockSize - plan.roadWidth - 8;
    const MaterialPtr walls[] = {Paint("Facade A", {0.75f, 0.7f, 0.62f, 1}), Paint("Facade B", {0.55f, 0.6f, 0.68f, 1}),
                                 Paint("Facade C", {0.8f, 0.55f, 0.45f, 1}), Paint("Facade D", {0.62f, 0.64f, 0.6f, 1})};
    auto pavement = Paint("Pavement", {0.58f, 0.58f, 0.56f, 1});
    GameObject* city = scene.CreateObject("Buildings");
    // The details every block shares, made once: kerbstones, trees, a roof.
    auto kerbPaint = Paint("Kerbstone", {0.76f, 0.76f, 0.73f, 1});
    auto roofPaint = Paint("Roof", {0.33f, 0.33f, 0.35f, 1});
    auto bark = Paint("Tree Bark", {0.33f, 0.24f, 0.17f, 1});
    auto leaves = Paint("Tree Leaves", {0.22f, 0.42f, 0.2f, 1});
    // Lit windows look like the facade's glass by day; the day-night cycle lights them at night.
    auto litWindows = Paint("Lit Windows", {0.3f, 0.38f, 0.48f, 1});
    litWindows->SetFloat("_Metallic", 0.3f);
    // A warm, low glow: rooms lit by lamps, not floodlights.
    litWindows->SetColor("_GlowColor", {0.8f, 0.54f, 0.24f, 1});
    const Mesh kerbstones = city_props::Kerbstones(footprint + 6), roof = city_props::Roof(footprint);
    const Mesh trunks = city_props::TreeTrunks(footprint), crowns = city_props::TreeCrowns(footprint);
    std::map<int, Mesh> windows;
    for (int bx = 0; bx < plan.blocks; ++bx)
        for (int bz = 0; bz < plan.blocks; ++bz) {
            if (plan.IsLot(bx, bz)) continue;
            const float x = -half + (float(bx) + 0.5f) * plan.blockSize;
            const float z = -half + (float(bz) + 0.5f) * plan.blockSize;
            const float height = 10.0f + float((bx * 5 + bz * 3) % 7) * 6.0f;
            const std::string name = "Building " + std::to_string(bx) + "-" + std::to_string(bz);
            GameObject* kerb = Block(scene, name + " Kerb", MeshKind::Box, {footprint + 6, 0.15f, footprint + 6}, {x, 0.075f, z}, pavement);
            kerb->SetParent(city);
            GameObject* b = Block(scene, name, MeshKind::Box, {footprint, height, footprint}, {x, height / 2, z},
                                  walls[std::size_t(bx + bz) % 4]);
            b->SetParent(city);
            b->tag = "Building";
            b->AddComponent<Collider>()->size = {footprint, height, footprint};
            ShowMesh(scene, "Kerbstones", city, {x, 0, z}, kerbstones, kerbPaint, false);
            ShowMesh(scene, "Roof", b, {0, height / 2, 0}, roof, roofPaint, true);
            // Each facade's windows a metre tall stretched to the building's height (the facade
            // picture is stretched the same way) and turned to their face, so the facades sharing
            // a pattern draw in one call, and those turned away from the view not at all.
            for (int face = 0; face < 4; ++face) {
                const int look = (bx * 2 + bz * 3 + face) % kWindowPatterns;
                if (!windows.count(look)) windows[look] = city_props::LitWindows(footprint, 1, unsigned(look) * 4 + 41);
                const float yaw = 90.0f * float(face);
                const Quat turn = Quat::Euler(0, yaw, 0);
                GameObject* w = ShowMesh(scene, "Windows", b, turn * Vec3{0, 0, footprint * 0.5f + 0.04f}, windows[look], litWindows, false);
                w->localRotation = turn;
                w->localScale = {1, height, 1};
            }
            ShowMesh(scene, "Trees", city, {x, 0.15f, z}, trunks, bark, true);
            ShowMesh(scene, "Crowns", city, {x, 0.15f, z}, crowns, leaves, true);
        }
    auto concrete = Paint("Concrete", {0.7f, 0.7f, 0.7f, 1});
    const float edge = half + plan.roadWidth / 2 + 1;
    const float span = 2 * edge + 2;
    struct Side {
        Vec3 at, size;
    };
    for (const Side& s : {Side{{0, 1, edge}, {span, 2, 1}}, Side{{0, 1, -edge}, {span, 2, 1}}, Side{{edge, 1, 0}, {1, 2, span}},
                          Side{{-edge, 1, 0}, {1, 2, span}}}) {
        GameObject* w = Block(scene, "City Wall", MeshKind::Box, s.size, s.at, concrete);
        w->tag = "Wall";
        w->AddComponent<Collider>()->size = s.size;
    }
    auto stripes = Paint("Barrier Stripes", Color::White());
    stripes->SetMainTexture(city_props::StripePicture());
    if (plan.barriers && plan.barriers->GetType() == json::Type::Array)
        for (const json::Value& b : plan.barriers->Items()) {
            const float length = Num(b, "length", 20);
            GameObject* w = Block(scene, "Barrier", MeshKind::Box, {0.6f, 1, length}, {Num(b, "x", 0), 0.5f, Num(b, "z", 0)}, concrete);
            w->GetComponent<MeshRenderer>()->mesh = city_props::JerseyBarrier(length);
            auto* band = scene.CreateObject("Stripes", w)->AddComponent<MeshRenderer>();
            band->mesh = city_props::BarrierStripes(length);
            band->materials = {stripes};
            band->castShadows = false;
            w->localRotation = Quat::Euler(0, Num(b, "yaw", 0), 0);
            w->tag = "Wall";
            w->AddComponent<Collider>()->size = {0.6f, 1, length};
        }
}

/// Money and gems with their icons and the scene's wallet; the level and its experience bar,
/// each with its caption.
Wallet* BuildWalletAndLevel(Scene& scene, GameObject* hud)
{
    GameObject* show = ui::Panel(scene, "PriceShow", hud, {980, 12, 280, 80}, ui::kHeader);
    show->tag = "PriceShow";
    auto* wallet = show->AddComponent<Wallet>();
    // What this drive pays and costs, line by line, for the garage's receipt.
    scene.CreateObject("DriveReceipt")->AddComponent<DriveReceipt>();
    ui::Icon(scene, "MoneyIcon", show, {12, 8, 28, 28}, ui::CoinPicture("Dolar", 32));
    wallet->MoneyTxt = ui::Text(scene, "MoneyTxt", show, {48, 4, 220, 36}, "", 26, Label::Align::Right);
    ui::Icon(scene, "GemIcon", show, {12, 44, 28, 28}, ui::GemPicture("Gem", 32));
    wallet->GemTxt = ui::Text(scene, "GemTxt", show, {48, 40, 220, 36}, "", 24, Label::Align::Right);

    // The level keeps to the money at the right, however wide the screen.
    GameObject* box = ui::Anchor(ui::Panel(scene, "LevelBox", hud, {700, 12, 270, 80}, ui::kHeader), AnchorX::Right);
    auto* level = scene.CreateObject("LevelXp", hud)->AddComponent<LevelXp>();
    // Each caption ends a little before its value, so a caption drawn from the right (Persian)
    // does not run into it.
    ui::Icon(scene, "LevelIcon", box, {10, 8, 28, 28}, ui::LevelPicture("LevelIcon", 32));
    ui::Text(scene, "LevelCaption", box, {44, 4, 62, 36}, "Level", 20, Label::Align::Left);
    // Written by the level record on a level-up only: until then it shows the stored level.
    const std::string stored = std::to_string(scene.GetEngine().Store().GetInt(keys::Level(scene.GetEngine().Store())));
    level->LevelTxt.push_back(ui::Text(scene, "LevelTxt", box, {112, 4, 60, 36}, stored, 28, Label::Align::Left));
    ui::Text(scene, "XpCaption", box, {10, 44, 94, 28}, "Experience", 16, Label::Align::Left);
    level->XpSlider.push_back(ui::Bar(scene, "XpSlider", box, {112, 50, 148, 16}, 0, 1));
    return wallet;
}

/// The drift scorer and its panel, totals, gauge and delay bar.
void BuildDriftHud(Scene& scene, GameObject* hud, const CityPlan& plan, Wallet* wallet)
{
    auto* drift = scene.CreateObject("DriftManager")->AddComponent<DriftManager>();
    drift->driftMode = DriftMode(std::clamp(plan.driftMode, 0, 3));
    drift->PriceTXT = wallet;
    GameObject* menu = ui::Panel(scene, "driftScoreMenu", hud, {490, 90, 300, 110});
    drift->driftScoreText = ui::Text(scene, "driftScoreText", menu, {0, 4, 300, 56}, "0", 44);
    drift->driftFactorText = ui::Text(scene, "driftFactorText", menu, {0, 62, 300, 40}, "Drift  +0", 28);
    menu->SetActive(false);
    drift->driftScoreMenu = menu;
    // What the two drift numbers are: the money drifting paid on this drive, and every drift
    // point the player has scored.
    ui::Text(scene, "DriftMoneyCaption", hud, {20, 290, 180, 30}, "Drift pay, this drive", 18, Label::Align::Left);
    drift->TotalMoney = ui::Text(scene, "TotalMoney", hud, {210, 290, 120, 30}, "", 22, Label::Align::Left);
    ui::Text(scene, "TotalScoreCaption", hud, {20, 324, 180, 30}, "Drift points, all time", 18, Label::Align::Left);
    drift->totalDriftScoreText = ui::Text(scene, "totalDriftScoreText", hud, {210, 324, 160, 30}, "", 22, Label::Align::Left);
    drift->healthSlider = ui::Bar(scene, "healthSlider", hud, {490, 210, 300, 14}, 0, drift->maxHealth);
    drift->healthSliderImage = ui::Icon(scene, "healthSliderImage", &drift->healthSlider->gameObject(), {0, 0, 300, 14}, nullptr);
    drift->damageIcon = &ui::Icon(scene, "damageIcon", hud, {800, 200, 34, 34}, ui::DiamondPicture("Damage", 32, {1, 0.2f, 0.1f, 1}))->gameObject();
    drift->delaySliderImage = ui::Icon(scene, "delaySliderImage", hud, {490, 230, 300, 10}, nullptr);
}

/// The shared reward panel of the near misses and the one the cameras show.
GameObject* RewardPanel(Scene& scene, GameObject* hud, std::string name, UiRect rect, Label*& amount, Label*& caption, Image*& icon)
{
    GameObject* panel = ui::Panel(scene, std::move(name), hud, rect);
    icon = ui::Icon(scene, "Icon", panel, {8, 8, 44, 44}, nullptr);
    caption = ui::Text(scene, "Caption", panel, {56, 4, 200, 28}, "", 22, Label::Align::Left);
    amount = ui::Text(scene, "Amount", panel, {56, 32, 200, 28}, "", 24, Label::Align::Left);
    panel->SetActive(false);
    return panel;
}

/// A round speed sign: a red ring on white, on the blue of a traffic sign's back plate.
TexturePtr SpeedSignPicture()
{
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>("SpeedSign", kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A camera drawn in the middle: a body and a lens.
            const bool camera = (std::abs(dx) < 0.32f && std::abs(dy) < 0.2f) || (dx * dx + (dy + 0.05f) * (dy + 0.05f) < 0.03f);
            t->SetPixel(x, y, r > 0.95f ? Color{0.15f, 0.3f, 0.65f, 1} : r > 0.74f ? Color{0.85f, 0.1f, 0.1f, 1}
                              : camera     ? Color{0.1f, 0.1f, 0.12f, 1} : Color::White());
        }
    return t;
}

void BuildSpeedCameras(Scene& scene, GameObject* hud, const CityPlan& plan, Wallet* wallet)
{
    if (!plan.cameras || plan.cameras->GetType() != json::Type::Array) return;
    Label* amount = nullptr;
    Label* caption = nullptr;
    Image* icon = nullptr;
    GameObject* panel = RewardPanel(scene, hud, "CameraRewardPanel", {650, 250, 300, 64}, amount, caption, icon);
    auto picture = ui::FlashPicture("SpeedCam", 48);
    auto shutter = ui::Sound("Shutter", 0.2f);
    auto metal = Paint("Camera Pole", {0.3f, 0.32f, 0.35f, 1});
    // The camera's box in warning yellow under a round speed sign: recognisable from down the road.
    auto housingPaint = Paint("Camera Housing", {0.9f, 0.75f, 0.15f, 1});
    const Mesh housingMesh = city_props::CameraHousing();
    auto signPaint = Paint("Camera Sign", Color::White());
    signPaint->SetMainTexture(SpeedSignPicture());
    int n = 0;
    for (const json::Value& c : plan.cameras->Items()) {
        GameObject* root = scene.CreateObject("SpeedCamera " + std::to_string(n++));
        root->localPosition = {Num(c, "x", 0), 0, Num(c, "z", 0)};
        root->localRotation = Quat::Euler(0, Num(c, "yaw", 0), 0);
        GameObject* pole = Block(scene, "Pole", MeshKind::Cylinder, {0.3f, 5, 0.3f}, {plan.roadWidth / 2 + 1, 2.5f, 0}, metal);
        pole->SetParent(root, false);
        GameObject* sign = Block(scene, "Sign", MeshKind::Box, {1.2f, 1.2f, 0.1f}, {plan.roadWidth / 2 + 1, 5.9f, 0}, signPaint);
        sign->SetParent(root, false);
        GameObject* housing = scene.CreateObject("Housing", root);
        housing->localPosition = {plan.roadWidth / 2 + 0.7f, 5.0f, 0};
        auto* hr = housing->AddComponent<MeshRenderer>();
        hr->mesh = housingMesh;
        hr->materials = {housingPaint};
        GameObject* zone = Trigger(scene, "Zone", root, {plan.roadWidth, 4, 3}, {0, 2, 0});
        auto* cam = zone->AddComponent<SpeedCamera>();
        cam->_speed = int(Num(c, "limit", 80));
        cam->_snap = Block(scene, "Flash", MeshKind::Sphere, {0.6f, 0.6f, 0.6f}, {plan.roadWidth / 2 + 0.7f, 5.0f, -0.5f},
                           Paint("Flash", {1, 1, 0.9f, 1}));
        cam->_snap->SetParent(root, false);
        cam->_audioPlayer = zone->AddComponent<AudioSource>();
        cam->_snapShot = shutter;
        cam->_rewardTxt = amount;
        cam->_rewardPnl = panel;
        cam->_lable = caption;
        cam->_image = icon;
        cam->_coin = wallet;
        cam->_nmImage = picture;
        sign->AddComponent<SpeedCamIcon>();
    }
}

/// Start and destination markers, their minimap icons, the mission panel and the mission controller.
// The city's roads drawn as strips on a map of `size` pixels covering +-halfSpan metres; the
// corner map and the full-screen map both use it.
void MapRoads(Scene& scene, const CityPlan& plan, GameObject* onto, float halfSpan, float size, float minRoad,
    const std::string& prefix)
{
    const float scale = size / (2 * halfSpan);
    const float road = std::max(minRoad, plan.roadWidth * scale);
    const Color asphalt{0.55f, 0.56f, 0.6f, 1};
    for (int i = 0; i <= plan.blocks; ++i) {
        const float c = -plan.HalfSpan() + float(i) * plan.blockSize;
        float u = 0, v = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        MinimapView::ToMap(halfSpan, size, c, c, u, v);
        MinimapView::ToMap(halfSpan, size, -plan.HalfSpan(), plan.HalfSpan(), u0, v0);
        MinimapView::ToMap(halfSpan, size, plan.HalfSpan(), -plan.HalfSpan(), u1, v1);
        ui::Panel(scene, prefix + " NS " + std::to_string(i), onto, {u - road / 2, v0 - road / 2, road, v1 - v0 + road}, asphalt);
        ui::Panel(scene, prefix + " EW " + std::to_string(i), onto, {u0 - road / 2, v - road / 2, u1 - u0 + road, road}, asphalt);
    }
}

void BuildMissions(Scene& scene, GameObject* hud, const CityPlan& plan, Loadplayer* loader, Wallet* wallet)
{
    auto* levels = scene.CreateObject("Levels")->AddComponent<Levels>();
    levels->loadplayer = loader;
    // The cargo's squat and its release: the suspension workshop without its menus.
    levels->_CustomizerExample = scene.CreateObject("CustomizerExample")->AddComponent<SuspensionWorkshop>();
    levels->PriceTXT = wallet;
    scene.CreateObject("MarkerWarp")->AddComponent<MarkerWarp>();

    GameObject* panel = ui::Panel(scene, "PanelStart", hud, {340, 160, 600, 380});
    ui::Text(scene, "Title", panel, {0, 10, 600, 40}, "Delivery", 32);
    levels->ContentsTxt = ui::Text(scene, "ContentsTxt", panel, {20, 60, 560, 60}, "", 26);
    const char* captions[] = {"Money", "Gems", "Experience", "Seconds"};
    Label** values[] = {&levels->Reward, &levels->Gem, &levels->Xp, &levels->TimerTxt};
    for (int i = 0; i < 4; ++i) {
        ui::Text(scene, std::string(captions[i]) + "Caption", panel, {60, 130 + 44.0f * float(i), 240, 40}, captions[i], 24, Label::Align::Left);
        *values[i] = ui::Text(scene, std::string(captions[i]) + "Value", panel, {320, 130 + 44.0f * float(i), 220, 40}, "", 24,
                              Label::Align::Left);
    }
    ui::MakeButton(scene, "StartBtn", panel, {80, 310, 200, 56}, "Start")->OnClick(*levels, "StartLevel");
    Button* close = ui::MakeButton(scene, "CloseBtn", panel, {320, 310, 200, 56}, "Close");
    close->OnClick(*levels, "SetFlase");
    close->cancel = true;
    panel->SetActive(false);
    levels->PanelStart = panel;

    GameObject* map = ui::Panel(scene, "Minimap", hud, {20, 500, 200, 200}, {0.2f, 0.3f, 0.18f, 0.85f});
    auto startPicture = ui::DiscPicture("MissionStart", 24, {0.2f, 0.8f, 1, 1});
    auto endPicture = ui::DiscPicture("MissionEnd", 24, {1, 0.8f, 0.1f, 1});
    auto* view = map->AddComponent<MinimapView>();
    // A map is never turned around; it stays by the steering controls on a mirrored screen too.
    map->AddComponent<KeepDirection>();
    view->halfSpan = plan.HalfSpan() + 20;
    // The roads first, so the icons and the player's dot lie on them; the full-screen map has the same.
    MapRoads(scene, plan, map, view->halfSpan, view->size, 2.0f, "MapRoad");
    // Where drift money was earned, under the icons; the player switches it on from the big map.
    auto* heat = scene.CreateObject("DriftHeatMap")->AddComponent<DriftHeatMap>();
    heat->halfSpan = view->halfSpan;
    heat->cornerHeat = ui::Icon(scene, "CornerHeat", map, {0, 0, view->size, view->size}, nullptr);
    auto icon = [&](std::string name, float x, float z, const TexturePtr& picture) {
        float u = 0, v = 0;
        MinimapView::ToMap(view->halfSpan, view->size, x, z, u, v);
        return &ui::Icon(scene, std::move(name), map, {u - 8, v - 8, 16, 16}, picture)->gameObject();
    };
    view->dot = ui::Icon(scene, "PlayerDot", map, {92, 92, 12, 12}, ui::DiamondPicture("PlayerDot", 16, Color::White()));
    auto startPaint = Paint("Marker Start", {0.2f, 0.8f, 1, 0.5f});
    auto endPaint = Paint("Marker End", {1, 0.8f, 0.1f, 0.5f});
    auto marker = [&](std::string name, const json::Value* at, const MaterialPtr& paint) {
        GameObject* m = scene.CreateObject(std::move(name));
        m->localPosition = {Item(at, 0, 0), 0, Item(at, 1, 0)};
        m->localRotation = Quat::Euler(0, Item(at, 2, 0), 0);
        auto* r = m->AddComponent<MeshRenderer>();
        r->mesh.kind = MeshKind::Cylinder;
        r->mesh.size = {8, 0.3f, 8};
        r->materials.push_back(paint);
        city_props::DressMarker(*m, 4, paint);
        auto* c = m->AddComponent<Collider>();
        c->isTrigger = true;
        c->size = {plan.roadWidth - 2, 4, 6};
        c->center = {0, 2, 0};
        return m;
    };
    if (!plan.missions || plan.missions->GetType() != json::Type::Array) return;
    int n = 0;
    for (const json::Value& m : plan.missions->Items()) {
        const std::string id = std::to_string(n++);
        const json::Value* start = m.Find("start");
        const json::Value* end = m.Find("end");
        GameObject* s = marker("MissionStart " + id, start, startPaint);
        auto* enterStart = s->AddComponent<ENTER>();
        enterStart->Panel = panel;
        GameObject* e = marker("MissionEnd " + id, end, endPaint);
        e->AddComponent<ENTER>()->End = true;
        // The police wait on the same road, behind the start.
        GameObject* police = scene.CreateObject("PoliceSpawn " + id);
        police->localRotation = s->localRotation;
        police->localPosition = s->localPosition - s->Forward() * plan.policeBehind;
        levels->LevelsStart.push_back(s);
        levels->LevelsEnd.push_back(e);
        levels->LevelsStartMiniMap.push_back(icon("StartIcon " + id, Item(start, 0, 0), Item(start, 1, 0), startPicture));
        levels->LevelsEndMiniMap.push_back(icon("EndIcon " + id, Item(end, 0, 0), Item(end, 1, 0), endPicture));
        levels->Police.push_back(police);
        levels->Time.push_back(int(Num(m, "time", 90)));
        levels->WorkRew.push_back(int(Num(m, "money", 500)));
        levels->Gems.push_back(int(Num(m, "gems", 1)));
        levels->LvlXp.push_back(int(Num(m, "xp", 100)));
        const json::Value* content = m.Find("content");
        levels->Contents.push_back(content ? content->AsString() : std::string());
        const json::Value* cargo = m.Find("cargo");
        levels->ContentObject.push_back(cargo ? cargo->AsString() : std::string());
    }
}

/// One line of key help at the top, between the buttons on the left and the equipment on the
/// right, until the player dismisses it. The drift score covers it while the car slides.
void BuildKeyHelp(Scene& scene, GameObject* hud)
{
    GameObject* panel = ui::Panel(scene, "KeyHelpPanel", hud, {280, 100, 810, 36}, ui::kHeader);
    // Not on the panel: a hidden panel's components stop, and the help must come back when the
    // player turns from the touch screen to the keyboard.
    auto* help = scene.CreateObject("KeyHelp")->AddComponent<KeyHelp>();
    help->_panel = panel;
    help->_text = ui::Text(scene, "KeyHelpTxt", panel, {8, 0, 700, 36}, "", 16, Label::Align::Left);
    ui::MakeButton(scene, "KeyHelpOkBtn", panel, {716, 3, 90, 30}, "Got it")->OnClick(*help, "Dismiss");
}

/// The full-screen map with the drift heat of every drive, opened by "Map" on the driving screen.
void BuildDriftMap(Scene& scene, GameObject* hud, const CityPlan& plan)
{
    auto* heat = scene.FindObjectOfType<DriftHeatMap>(true);
    if (!heat) return;
    ui::MakeButton(scene, "MapBtn", hud, {190, 222, 110, 56}, "Map")->OnClick(*heat, "OpenMap");
    GameObject* panel = ui::Panel(scene, "DriftMapPanel", hud, ui::kFullScreen, ui::kBackdrop);
    heat->MapPanel = panel;
    // Below the driving screen's Settings button, which lies over every panel of the screen.
    GameObject* box = ui::Panel(scene, "DriftMapBox", panel, {290, 76, 700, 636});
    ui::Text(scene, "DriftMapTitle", box, {20, 6, 660, 40}, "Where you earned drift money", 28);
    constexpr float kSide = 520;
    GameObject* map = ui::Panel(scene, "DriftMapArea", box, {20, 52, kSide, kSide}, {0.2f, 0.3f, 0.18f, 1});
    MapRoads(scene, plan, map, heat->halfSpan, kSide, 3.0f, "BigMapRoad");
    heat->mapHeat = ui::Icon(scene, "BigMapHeat", map, {0, 0, kSide, kSide}, nullptr);
    // Over the heat, what the corner map marks: where the player is, the stations, services and
    // missions, traffic and police nearby.
    if (GameObject* corner = scene.Find("Minimap"))
        if (const auto* view = corner->GetComponent<MinimapView>()) {
            auto* mirror = map->AddComponent<MapMirror>();
            mirror->source = corner;
            mirror->scale = kSide / view->size;
        }
    // The legend: the colours from a little drift money to the most.
    ui::Text(scene, "HeatMore", box, {590, 60, 100, 30}, "The most", 20);
    GameObject* legend = ui::Panel(scene, "HeatLegend", box, {626, 96, 30, 300}, Color{0, 0, 0, 0});
    const Color steps[] = {{1, 0.12f, 0.05f, 1}, {1, 0.5f, 0.08f, 1}, {1, 0.9f, 0.1f, 1}, {0.6f, 0.68f, 0.55f, 1}, {0.2f, 0.45f, 1, 1}};
    for (int i = 0; i < 5; ++i) ui::Panel(scene, "HeatStep" + std::to_string(i), legend, {0, 60.0f * float(i), 30, 60}, steps[i]);
    ui::Text(scene, "HeatLess", box, {590, 400, 100, 30}, "A little", 20);
    auto* toggle = scene.CreateObject("CornerHeatToggle", box)->AddComponent<Toggle>();
    toggle->rect = {20, 580, 400, 48};
    toggle->caption = "Show on the corner map";
    toggle->OnValueChanged(*heat, "ShowOnCorner");
    heat->cornerToggle = toggle;
    Button* close = ui::MakeButton(scene, "DriftMapCloseBtn", box, {530, 578, 150, 52}, "Close");
    close->OnClick(*heat, "CloseMap");
    close->cancel = true;
    panel->SetActive(false);
}

/// The pause menu the back key opens when no panel is open, and the back key itself. Built last
/// of the driving screen, so it lies over everything a drive shows.
void BuildPauseMenu(Scene& scene, GameObject* hud, Loadplayer* loader)
{
    Engine& engine = scene.GetEngine();
    GameObject* overlay = ui::Panel(scene, "PauseMenu", scene.CreateObject("PauseCanvas"), ui::kFullScreen, ui::kBackdrop);
    auto* pause = overlay->AddComponent<PauseMenu>();
    pause->_panel = overlay;
    GameObject* box = ui::Panel(scene, "PauseBox", overlay, {440, 200, 400, 300});
    ui::Text(scene, "Title", box, {0, 20, 400, 50}, "Paused", 36);
    Button* resume = ui::MakeButton(scene, "ResumeBtn", box, {60, 100, 280, 70}, "Resume", ui::kAccent);
    resume->OnClick(*pause, "Resume");
    resume->cancel = true;
    Button* garage = ui::MakeButton(scene, "PauseGarageBtn", box, {60, 190, 280, 70}, "Garage");
    garage->OnClick(*pause, "Resume");
    if (loader) garage->OnClick(*loader, "SaveGas");
    garage->OnClick([&engine] { engine.Scenes().LoadScene(1); });
    overlay->SetActive(false);
    // A touch screen may have no back key at all.
    ui::MakeButton(scene, "PauseBtn", hud, {560, 16, 110, 52}, "Pause")->OnClick(*pause, "Pause");
    auto* back = scene.CreateObject("BackKey")->AddComponent<BackKey>();
    back->nothingOpen = [pause] {
        if (!pause->paused) pause->Pause();
    };
    // A drive interrupted by a call or the home button waits for the player on the pause menu.
    back->backFromBackground = back->nothingOpen;
}

void BuildWorldScene(Scene& scene)
{
    // First, so the whole scene is built and started in the language it shows.
    AddGameMultiLang(scene);
    Engine& engine = scene.GetEngine();
    std::optional<json::Value> doc;
    if (auto text = engine.resources.LoadText("world.json")) doc = json::Parse(*text);
    if (!doc) LogWarning("world", "world.json missing or unreadable: the default city");
    const CityPlan plan = ReadPlan(doc ? &*doc : nullptr);

    scene.renderSettings.fog = true;
    scene.renderSettings.fogStart = 120;
    scene.renderSettings.fogEnd = 600;

    GameObject* camera = scene.CreateObject("Main Camera");
    camera->localPosition = plan.spawn + Vec3{0, 4, -12};
    camera->localRotation = ChaseCamera::LookRotation(Vec3{0, -3, 12});
    camera->AddComponent<Camera>()->farClipPlane = 800;
    camera->AddComponent<ChaseCamera>();

    GameObject* sun = scene.CreateObject("Directional Light");
    sun->localRotation = Quat::Euler(50, -30, 0);
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.1f;
    light->color = {1, 0.96f, 0.88f, 1};
    light->shadows = true;

    GameObject* ground = Block(scene, "Ground", MeshKind::Plane, {1200, 1, 1200}, {0, 0, 0}, Paint("Grass", {0.32f, 0.45f, 0.26f, 1}));
    Solid(scene, "GroundCollider", ground, {1200, 1, 1200}, {0, -0.52f, 0}, "Ground");
    BuildRoads(scene, plan);
    BuildRoadNetwork(scene, plan);
    BuildBlocks(scene, plan);
    BuildRing(scene, doc ? &*doc : nullptr);

    BuildDrivingLoader(scene);
    auto* loader = scene.FindObjectOfType<Loadplayer>(true);
    if (loader && loader->SpawnPoint) {
        loader->SpawnPoint->localPosition = plan.spawn;
        loader->SpawnPoint->localRotation = Quat::Euler(0, plan.spawnYaw, 0);
    }
    GameObject* hud = scene.Find("DrivingHud");
    if (!hud) hud = ui::Panel(scene, "DrivingHud", scene.CreateObject("Canvas"), ui::kFullScreen, Color::Clear());

    // First, so every panel and reading built after it lies over it.
    BuildKeyHelp(scene, hud);
    Wallet* wallet = BuildWalletAndLevel(scene, hud);
    BuildDriftHud(scene, hud, plan, wallet);

    GameObject* holder = scene.CreateObject("RewardpnlManager");
    holder->tag = "RewardpnlManager";
    auto* rewards = holder->AddComponent<rewardpnlManager>();
    rewards->_rewardPnl =
        RewardPanel(scene, hud, "RewardPanel", {330, 250, 300, 64}, rewards->_rewardTxt, rewards->_lable, rewards->_image);
    BuildSpeedCameras(scene, hud, plan, wallet);

    GameObject* hit = &ui::Icon(scene, std::string(PoliceHit::kHitImgName), hud, {1180, 110, 80, 80},
                                ui::DiamondPicture("Hit", 64, {0.9f, 0.1f, 0.1f, 1}))->gameObject();
    hit->SetActive(false);
    Label* countdown = ui::Text(scene, "Countdown", hud, {560, 20, 160, 50}, "", 36);
    countdown->gameObject().tag = "TimerTxt";
    BuildMissions(scene, hud, plan, loader, wallet);
    if (auto* levels = scene.FindObjectOfType<Levels>(true)) levels->TimerObj = countdown;
    BuildServices(scene, hud, doc ? &*doc : nullptr, plan.lots, wallet);
    BuildDriftMissions(scene, hud, doc ? &*doc : nullptr, wallet);
    BuildParking(scene, hud, doc ? &*doc : nullptr, plan.lots, wallet);
    BuildRaces(scene, hud, doc ? &*doc : nullptr);
    BuildEnvironment(scene, hud, doc ? &*doc : nullptr);
    BuildDriftMap(scene, hud, plan);
    // Last, so the menu lies over the driving screen (and the save notice over the menu).
    BuildDrivingSettingsMenu(scene, hud, camera->GetComponent<Camera>());
    BuildPauseMenu(scene, hud, loader);
    ui::BuildSaveNotice(scene);
}

/// The traffic's paints; the last is the police's blue, which no traffic car is given.
const Color kTrafficColours[] = {{0.8f, 0.15f, 0.12f, 1}, {0.9f, 0.9f, 0.88f, 1}, {0.15f, 0.3f, 0.7f, 1}, {0.2f, 0.2f, 0.22f, 1},
                                 {0.95f, 0.75f, 0.1f, 1},  {0.2f, 0.55f, 0.3f, 1},  {0.55f, 0.55f, 0.58f, 1}, {0.1f, 0.12f, 0.3f, 1}};

/// A traffic car: a body ("NmC") inside a wider near-miss zone ("NearMiss"), and a random look of
/// its own (`RandomParts`) on one of the traffic's bodies, with plate `plate`; the traffic kit decides whether it is
/// simulated or placed. The collider stays the box the traffic was tuned with, whatever it wears.
void BuildTrafficCar(GameObject& root, int nearMissKmh, const TexturePtr& nearMissIcon, const TrafficBody& shape, int plate)
{
    Scene& scene = root.GetScene();
    auto* rb = root.AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->mass = 1200;
    // A paint of its own, so that its colour can be drawn for it alone.
    auto paint = Paint("Traffic Paint", kTrafficColours[0]);
    paint->SetFloat("_Metallic", 0.3f);
    GameObject* body = scene.CreateObject("Body", &root);
    body->localPosition = kTrafficBodyAt;
    DressTrafficBody(*body, shape, paint);
    AddTrafficPlates(*body, shape, plate);
    body->tag = "Traffic";
    body->AddComponent<Collider>()->size = {1.9f, 1.4f, 4.3f};
    GameObject* zone = scene.CreateObject("NearMissZone", &root);
    auto* c = zone->AddComponent<Collider>();
    c->isTrigger = true;
    c->size = {7, 2, 8};
    c->center = {0, 1.25f, 0};
    auto* nearMiss = zone->AddComponent<NearMiss>();
    nearMiss->_speed = nearMissKmh;
    nearMiss->_nmImage = nearMissIcon;
    body->AddComponent<NmC>()->_nearMiss = nearMiss;

    auto* look = root.AddComponent<RandomParts>();
    auto at = [&](const char* name, Vec3 position) {
        GameObject* o = scene.CreateObject(name, &root);
        o->localPosition = position;
        return o;
    };
    look->_fLSpawnPos = at("FrontLampsPos", shape.frontLamps);
    look->_frontLights = shape.frontLampParts;
    look->_RLSpawnPos = at("RearLampsPos", shape.rearLamps);
    look->_RrontLights = shape.rearLampParts;
    look->_roofSpawnPos = at("RoofPos", shape.roof);
    look->_roofs = shape.roofParts;
    look->_hoodSpawnPos = at("HoodPos", shape.hood);
    look->_hoods = shape.hoodParts;
    auto* rolling = root.AddComponent<TrafficWheels>();
    rolling->radius = shape.wheels[0].y;
    for (std::size_t i = 0; i < std::size(shape.wheels); ++i) {
        const Vec3& w = shape.wheels[i];
        GameObject* wheel = at("WheelPos", w);
        // A rim faces +x: the left wheels turn round to face out.
        if (w.x < 0) wheel->localRotation = Quat::Euler(0, 180, 0);
        wheel->localScale = Vec3::One() * shape.wheelScale;
        look->_ringSpawnPos.push_back(wheel);
        rolling->wheels[i] = wheel;
    }
    look->_rings = shape.rimParts;
    look->colors.assign(std::begin(kTrafficColours), std::end(kTrafficColours));
    look->_bodyColor = paint;
    // The kit drives the car: it gives the start speed when it brings the car back near the player.
    look->carController = &root;
}

/// The police cruiser's look: the roster's police model, made once.
struct PoliceLook {
    CarSpec spec;
    CarMeshes meshes;
    CarLookPaints paints;
};

std::shared_ptr<const PoliceLook> MakePoliceLook(const Resources& resources)
{
    for (const CarSpec& spec : LoadRoster(resources)) {
        if (!spec.SirenRoof) continue;
        auto look = std::make_shared<PoliceLook>(PoliceLook{spec, BuildCarMeshes(spec), {}});
        CarLookPaints& p = look->paints;
        p.glass = Paint("Police Glass", {0.06f, 0.08f, 0.11f, 0.8f});
        p.trim = Paint("Police Trim", {0.08f, 0.08f, 0.09f, 1});
        p.tyre = Paint("Police Tyre", {0.06f, 0.06f, 0.065f, 1});
        p.rim = Paint("Police Rim", {0.55f, 0.56f, 0.58f, 1});
        p.frontLamp = Paint("Police Head Lamp", {0.9f, 0.9f, 0.85f, 1});
        p.frontLamp->SetColor("_EmissionColor", {0.6f, 0.6f, 0.55f, 1});
        p.rearLamp = Paint("Police Tail Lamp", {0.7f, 0.05f, 0.05f, 1});
        p.rearLamp->SetColor("_EmissionColor", {0.5f, 0.02f, 0.02f, 1});
        return look;
    }
    return nullptr;
}

/// The police group: two cruisers side by side, each with its contact zone.
void BuildPoliceGroup(GameObject& root, const PoliceLook* look)
{
    Scene& scene = root.GetScene();
    auto paint = Paint("Police", {0.1f, 0.12f, 0.3f, 1});
    for (int i = 0; i < 2; ++i) {
        GameObject* car = scene.CreateObject("PoliceCar " + std::to_string(i), &root);
        car->localPosition = {i == 0 ? -2.5f : 2.5f, 0, 0};
        // A simulated body where the physics runs one: buildings and cars stop it.
        auto* rb = car->AddComponent<Rigidbody>();
        rb->mass = 1500;
        rb->planar = true;
        GameObject* body = Block(scene, "Body", MeshKind::RoundedBox, {1.9f, 1.4f, 4.6f}, {0, 0.8f, 0}, paint);
        body->SetParent(car, false);
        body->tag = "Police";
        body->AddComponent<Collider>()->size = {1.9f, 1.4f, 4.6f};
        // The collider stays the box the chase was tuned with; the cruiser shows the police model.
        float barY = 1.6f, barZ = 0;
        if (look) {
            body->GetComponent<MeshRenderer>()->SetEnabled(false);
            CarLookPaints own = look->paints;
            own.body = paint;
            AddCarLook(*car, look->spec, look->meshes, own, true);
            const CarBodyShape b = CarBodyShapeOf(look->spec);
            barY = b.beltLine + b.cabinHeight + 0.08f;
            barZ = b.cabinZ;
        }
        GameObject* bar = Block(scene, "LightBar", MeshKind::RoundedBox, {1.2f, 0.14f, 0.34f}, {0, barY, barZ}, Paint("Siren", {0.9f, 0.1f, 0.1f, 1}));
        bar->GetComponent<MeshRenderer>()->mesh.radius = 0.05f;
        bar->SetParent(car, false);
        GameObject* zone = scene.CreateObject("PoliceZone", car);
        auto* c = zone->AddComponent<Collider>();
        c->isTrigger = true;
        c->size = {4, 2.5f, 7};
        c->center = {0, 1.25f, 0};
        zone->AddComponent<PoliceHit>();
        // Different top speeds, so the two do not ram in step.
        car->AddComponent<PoliceChase>()->maxKmh = i == 0 ? 85.0f : 70.0f;
    }
}

void RegisterWorldPrefabs(Engine& engine)
{
    int nearMissKmh = 60;
    if (auto text = engine.resources.LoadText("world.json"))
        if (auto doc = json::Parse(*text))
            if (const json::Value* traffic = doc->Find("traffic")) {
                nearMissKmh = int(Num(*traffic, "nearMissKmh", 60));
                // The traffic kit reads its cars from this text.
                engine.resources.RegisterText("TrafficSetup",
                                              "{\"prefab\": \"TrafficCar\", \"count\": " + std::to_string(int(Num(*traffic, "count", 32))) +
                                                  ", \"minKmh\": " + std::to_string(Num(*traffic, "minKmh", 30)) +
                                                  ", \"maxKmh\": " + std::to_string(Num(*traffic, "maxKmh", 50)) + "}");
            }
    // One icon for every car's zone: drawn per car, a thousand cars took a second to spawn.
    TexturePtr icon = ui::DiscPicture("NearMiss", 40, {0.3f, 0.9f, 0.4f, 1});
    // The bodies are dealt in turn, so any few cars in a street wear different ones.
    std::shared_ptr<const std::vector<TrafficBody>> bodies = RegisterTrafficLooks(engine);
    engine.resources.RegisterPrefab("TrafficCar", [nearMissKmh, icon, bodies, next = std::make_shared<std::size_t>(0)](GameObject& root) {
        if (bodies->empty()) return;
        // Counted here, not drawn from the game's random numbers: the plates never shift a draw.
        const std::size_t n = (*next)++;
        BuildTrafficCar(root, nearMissKmh, icon, (*bodies)[n % bodies->size()], int(n % kTrafficPlates));
    });
    std::shared_ptr<const PoliceLook> police = MakePoliceLook(engine.resources);
    engine.resources.RegisterPrefab("Police", [police](GameObject& root) { BuildPoliceGroup(root, police.get()); });
    engine.resources.RegisterPrefab("Timer", [](GameObject& root) { root.AddComponent<TimerCountDown>(); });
    struct Cargo {
        const char* name;
        Color color;
    };
    for (const Cargo& cargo : {Cargo{"Cargo_Crates", {0.6f, 0.45f, 0.25f, 1}}, Cargo{"Cargo_Barrels", {0.2f, 0.5f, 0.3f, 1}},
                               Cargo{"Cargo_Parcels", {0.85f, 0.75f, 0.5f, 1}}}) {
        auto paint = Paint(cargo.name, cargo.color);
        engine.resources.RegisterPrefab(cargo.name, [paint](GameObject& root) {
            Block(root.GetScene(), "Load", MeshKind::Box, {1.2f, 0.6f, 1}, {0, 0.3f, 0}, paint)->SetParent(&root, false);
        });
    }
}

} // namespace

void RegisterWorldScene(Engine& engine)
{
    RegisterCarModels(engine);
    RegisterWorldPrefabs(engine);
    RegisterServicePrefabs(engine);
    RegisterRacePrefabs(engine);
    engine.Scenes().Register(2, "City", BuildWorldScene);
}

} // namespace sg
