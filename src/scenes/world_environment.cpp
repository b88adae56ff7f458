// The world's look by time of day and weather, generated in code: for each of the six presets a
// sky, a light, a reflection cube, a colour grade and a set of city textures; street lamps that
// glow at night; rain and snow; the sea beyond the ring road; the dashboard clock.

#include <algorithm>
#include <cmath>
#include <string>

#include "customise/dashboard_readings.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/widgets.h"
#include "scenes/ui_builders.h"
#include "scenes/world_parts.h"
#include "scenes/car_models.h"
#include "scenes/city_props.h"
#include "world/day_night.h"
#include "world/flasher.h"
#include "world/turbo_neddle.h"
#include "world/physics_update_rate.h"
#include "world/rain.h"
#include "world/sea.h"
#include "world/weather_particles.h"

namespace sg {

namespace {

Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

/// A facade: wall colour with a grid of windows; lit windows at night.
TexturePtr FacadeTexture(const std::string& name, Color wall, Color window, float litShare, unsigned seed)
{
    constexpr int kSize = 64;
    return Texture::Painted(name, kSize, kSize, [wall, window, litShare, seed](Texture& t) {
        unsigned random = seed;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool pane = x % 8 >= 2 && x % 8 <= 6 && y % 8 >= 2 && y % 8 <= 5;
                Color c = wall;
                if (pane) {
                    random = random * 1103515245u + 12345u;
                    const bool lit = float((random >> 16) % 1000) / 1000.0f < litShare;
                    c = lit ? Color{1, 0.85f, 0.5f, 1} : window;
                }
                // A little grain so large walls do not look flat.
                const float grain = 0.97f + 0.03f * float((x * 7 + y * 13) % 5) / 4.0f;
                t.SetPixel(x, y, {c.r * grain, c.g * grain, c.b * grain, 1});
            }
    });
}

TexturePtr Plain(const std::string& name, Color c)
{
    auto t = std::make_shared<Texture>(name, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
    return t;
}

/// A reflection cube of a sky: six square faces stacked (+X, -X, +Y, -Y, +Z, -Z).
TexturePtr SkyCube(const std::string& name, Color top, Color horizon, Color ground)
{
    constexpr int kFace = 16;
    auto t = std::make_shared<Texture>(name, kFace, kFace * 6);
    t->isCube = true;
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < kFace; ++y)
            for (int x = 0; x < kFace; ++x) {
                const float v = float(y) / float(kFace - 1);
                Color c = face == 2 ? top : face == 3 ? ground : v < 0.5f ? Mix(top, horizon, v * 2) : Mix(horizon, ground, (v - 0.5f) * 2);
                t->SetPixel(x, face * kFace + y, c);
            }
    return t;
}

struct PresetArt {
    const char* name;
    Color skyTop, skyHorizon, fog;
    Color light;
    float intensity;
    Color ambient;
    ColorLookup grade;
    Color wallTint;   ///< multiplies the facade colours
    Color window;
    float litWindows;
};

// Day, night, noon, afternoon, rain, snow.
const PresetArt kArt[] = {
    {"Day", {0.35f, 0.55f, 0.85f, 1}, {0.75f, 0.85f, 0.95f, 1}, {0.72f, 0.8f, 0.9f, 1}, {1, 0.96f, 0.88f, 1}, 1.1f,
     {0.42f, 0.42f, 0.46f, 1}, {true, 0.1f, 0, 0.05f, 0}, {1, 1, 1, 1}, {0.3f, 0.38f, 0.48f, 1}, 0},
    // Night: no moon casts shadows; a blue sky glowing with the city at its horizon, a bright
    // enough blue ambient for the streets to read away from the lamps, a gentle grade.
    {"Night", {0.03f, 0.05f, 0.13f, 1}, {0.15f, 0.16f, 0.29f, 1}, {0.08f, 0.09f, 0.17f, 1}, {0.35f, 0.42f, 0.65f, 1}, 0.35f,
     {0.3f, 0.32f, 0.42f, 1}, {true, -0.12f, 0, 0.06f, 0}, {0.55f, 0.56f, 0.66f, 1}, {0.1f, 0.12f, 0.2f, 1}, 0},
    {"Noon", {0.25f, 0.5f, 0.95f, 1}, {0.7f, 0.85f, 1, 1}, {0.75f, 0.85f, 0.95f, 1}, {1, 1, 0.97f, 1}, 1.35f,
     {0.48f, 0.48f, 0.5f, 1}, {true, 0.2f, 0.05f, 0.1f, 0}, {1.05f, 1.05f, 1.05f, 1}, {0.35f, 0.45f, 0.55f, 1}, 0},
    {"Afternoon", {0.3f, 0.35f, 0.6f, 1}, {0.98f, 0.65f, 0.4f, 1}, {0.9f, 0.62f, 0.45f, 1}, {1, 0.68f, 0.42f, 1}, 0.95f,
     {0.38f, 0.3f, 0.28f, 1}, {true, 0.25f, -0.02f, 0.1f, 0}, {1.05f, 0.9f, 0.8f, 1}, {0.45f, 0.35f, 0.3f, 1}, 0.08f},
    {"Rain", {0.3f, 0.33f, 0.38f, 1}, {0.5f, 0.53f, 0.57f, 1}, {0.45f, 0.48f, 0.52f, 1}, {0.6f, 0.65f, 0.72f, 1}, 0.55f,
     {0.3f, 0.32f, 0.36f, 1}, {true, -0.3f, -0.08f, 0.05f, 0}, {0.75f, 0.78f, 0.82f, 1}, {0.2f, 0.24f, 0.3f, 1}, 0.15f},
    {"Snow", {0.6f, 0.68f, 0.8f, 1}, {0.88f, 0.9f, 0.95f, 1}, {0.85f, 0.88f, 0.93f, 1}, {0.88f, 0.92f, 1, 1}, 0.9f,
     {0.5f, 0.52f, 0.58f, 1}, {true, -0.25f, 0.05f, -0.05f, 0}, {1.1f, 1.12f, 1.18f, 1}, {0.4f, 0.45f, 0.55f, 1}, 0.05f},
};

/// Every material of the scene's meshes with this name.
MaterialPtr MaterialNamed(Scene& scene, std::string_view name)
{
    std::vector<MeshRenderer*> all;
    scene.FindObjectsOfType(all, true);
    for (MeshRenderer* r : all)
        for (const MaterialPtr& m : r->materials)
            if (m && m->name == name) return m;
    return nullptr;
}

} // namespace

void BuildEnvironment(Scene& scene, GameObject* hud, const json::Value* root)
{
    auto* day = scene.CreateObject("DayNight")->AddComponent<DayNight>();
    day->ZoneLigth = scene.FindObjectOfType<Light>(true);
    if (Camera* camera = scene.FindObjectOfType<Camera>(true)) day->_camera = &camera->gameObject();

    // The city's materials: the facades (entry 0 first), and the lamps' glow as entry 1.
    const char* facades[] = {"Facade A", "Facade B", "Facade C", "Facade D"};
    std::vector<MaterialPtr> walls;
    for (const char* f : facades)
        if (MaterialPtr m = MaterialNamed(scene, f)) walls.push_back(m);
    auto glow = Paint("City Lights", {1, 0.93f, 0.75f, 1});
    day->CityMaterials = walls;
    day->CityMaterials.insert(day->CityMaterials.begin() + (walls.empty() ? 0 : 1), glow);
    // The grass and the pavements follow the preset too: green, browner in autumn, white in snow.
    // Their colour is all in the preset's picture, so the material itself is left white.
    struct GroundArt {
        MaterialPtr material;
        Color colours[6]; // day, night, noon (autumn), afternoon, rain, snow
    };
    std::vector<GroundArt> grounds;
    if (MaterialPtr grass = MaterialNamed(scene, "Grass"))
        grounds.push_back({grass, {{0.32f, 0.45f, 0.26f, 1}, {0.32f, 0.45f, 0.26f, 1}, {0.42f, 0.42f, 0.22f, 1}, {0.36f, 0.44f, 0.24f, 1},
                                   {0.25f, 0.37f, 0.21f, 1}, {0.86f, 0.88f, 0.93f, 1}}});
    if (MaterialPtr pavement = MaterialNamed(scene, "Pavement"))
        grounds.push_back({pavement, {{0.58f, 0.58f, 0.56f, 1}, {0.58f, 0.58f, 0.56f, 1}, {0.6f, 0.57f, 0.52f, 1}, {0.6f, 0.57f, 0.53f, 1},
                                      {0.46f, 0.47f, 0.48f, 1}, {0.84f, 0.85f, 0.89f, 1}}});
    for (const GroundArt& g : grounds) {
        g.material->SetColor("_Color", Color::White());
        day->CityMaterials.push_back(g.material);
    }
    for (const char* g : {"Asphalt", "Ring Asphalt", "Pavement", "Grass"})
        if (MaterialPtr m = MaterialNamed(scene, g)) {
            // The ground's shine is rain water on it.
            m->SetFloat("_MetallicIsWet", 1);
            day->GroundMaterials.push_back(m);
        }
    if (MaterialPtr m = MaterialNamed(scene, "Lit Windows")) day->WindowGlow.push_back(m);
    day->WindowGlow.push_back(CarHeadlightPool());
    day->NightPools.push_back(CarHeadlightPool());

    std::vector<TexturePtr>* sets[] = {&day->dayTextures, &day->nightTextures, &day->dayTextures, &day->_redTextures, &day->_rainTextures,
                                       &day->_snowTextures};
    MaterialPtr* skies[] = {&day->SkyDay, &day->SkyNight, &day->SkyNoon, &day->SkyAfterNoon, &day->SkyRain, &day->SkySnow};
    MaterialPtr* lights[] = {&day->DayLight, &day->NightLight, &day->NoonLight, &day->AfterNoonLight, &day->RainLight, &day->SnowLight};
    for (int p = 0; p < 6; ++p) {
        const PresetArt& a = kArt[p];
        auto sky = std::make_shared<Material>(std::string("Sky ") + a.name);
        sky->SetColor("_SkyTop", a.skyTop);
        sky->SetColor("_SkyHorizon", a.skyHorizon);
        sky->SetColor("_FogColor", a.fog);
        *skies[p] = sky;
        auto light = Paint(std::string("Light ") + a.name, a.light);
        light->SetFloat("_Intensity", a.intensity);
        light->SetColor("_Ambient", a.ambient);
        *lights[p] = light;
        day->Reflects.push_back(SkyCube(std::string("Reflect ") + a.name, a.skyTop, a.skyHorizon, {0.25f, 0.25f, 0.25f, 1}));
        day->_luts.push_back(a.grade);
        // Noon shares the day's texture set; autumn is its own.
        std::vector<TexturePtr>& textures = p == 2 ? day->autumnTextures : *sets[p];
        textures.clear();
        unsigned seed = 7;
        for (std::size_t i = 0; i < day->CityMaterials.size(); ++i) {
            const MaterialPtr& m = day->CityMaterials[i];
            if (m == glow) {
                textures.push_back(Plain(std::string("Lamp ") + a.name, {1, 1, 1, 1}));
                continue;
            }
            if (auto g = std::find_if(grounds.begin(), grounds.end(), [&](const GroundArt& x) { return x.material == m; }); g != grounds.end()) {
                textures.push_back(Plain(m->name + " " + a.name, g->colours[p]));
                continue;
            }
            // The facade's own colour multiplies its texture; the set tints the stone and the glass.
            Color tint{std::min(1.0f, a.wallTint.r), std::min(1.0f, a.wallTint.g), std::min(1.0f, a.wallTint.b), 1};
            if (p == 2) tint = Mix(tint, {1, 0.85f, 0.65f, 1}, 0.5f); // noon has the autumn set: warmer stone
            textures.push_back(FacadeTexture(std::string("Facade ") + a.name + " " + std::to_string(i), tint, a.window, a.litWindows, seed += 101));
        }
    }
    // The facades' own colours tint their textures; the base materials set how shiny they are.
    day->_dayMaterial = Paint("City Day", walls.empty() ? Color::White() : walls[0]->color());
    day->_dayMaterial->SetFloat("_Metallic", 0);
    day->_rainMaterial = Paint("City Rain", walls.empty() ? Color::White() : Mix(walls[0]->color(), {0.4f, 0.42f, 0.45f, 1}, 0.3f));
    day->_rainMaterial->SetFloat("_Metallic", 0.35f);
    day->_snowMaterial = Paint("City Snow", walls.empty() ? Color::White() : Mix(walls[0]->color(), {1, 1, 1, 1}, 0.35f));
    day->_snowMaterial->SetFloat("_Metallic", 0.1f);

    // Street lamps at the junctions; their flares show at night.
    const json::Value* blocks = root ? root->Find("blocks") : nullptr;
    const json::Value* blockSize = root ? root->Find("blockSize") : nullptr;
    const int n = blocks ? int(blocks->AsNumber(8)) : 8;
    const float size = blockSize ? float(blockSize->AsNumber(60)) : 60;
    const float half = float(n) * size / 2;
    // A lighter grey than dark steel, so the posts still read at night.
    auto pole = Paint("Lamp Pole", {0.42f, 0.43f, 0.46f, 1});
    auto flarePaint = Paint("Lamp Flare", {1, 0.85f, 0.55f, 0.38f});
    flarePaint->SetColor("_EmissionColor", {0.95f, 0.7f, 0.36f, 1});
    flarePaint->SetMainTexture(city_props::PoolPicture());
    GameObject* lamps = scene.CreateObject("StreetLamps");
    const Quat toward = Quat::Euler(0, 225, 0);
    const Vec3 reach = toward * Vec3{0, 0, 1.6f};
    const Mesh armMesh = city_props::LampArm(1.6f);
    GameObject* flares = scene.CreateObject("NightFlares");
    // The pool lies a little out from under the head, so that most of it falls on the road.
    const Mesh lightMesh = city_props::LampLight(0.55f, reach * 1.3f + Vec3{0, 0.045f - 5.7f, 0}, 6.5f);
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const Vec3 at{-half + float(i) * size + 7.5f, 0, -half + float(j) * size + 7.5f};
            GameObject* post = scene.CreateObject("Lamp", lamps);
            post->localPosition = at + Vec3{0, 3, 0};
            auto* r = post->AddComponent<MeshRenderer>();
            r->mesh.kind = MeshKind::Cylinder;
            r->mesh.size = {0.24f, 6, 0.24f};
            r->materials.push_back(pole);
            // The arm reaches over the junction's corner; the head and its flare hang from its end.
            GameObject* arm = scene.CreateObject("Arm", lamps);
            arm->localPosition = at + Vec3{0, 5.95f, 0};
            arm->localRotation = toward;
            auto* ar = arm->AddComponent<MeshRenderer>();
            ar->mesh = armMesh;
            ar->materials.push_back(pole);
            GameObject* head = scene.CreateObject("Head", lamps);
            head->localPosition = at + Vec3{0, 5.9f, 0} + reach;
            head->localRotation = toward;
            auto* hr = head->AddComponent<MeshRenderer>();
            hr->mesh.kind = MeshKind::RoundedBox;
            hr->mesh.size = {0.4f, 0.16f, 0.75f};
            hr->mesh.radius = 0.05f;
            hr->materials.push_back(glow);
            // The flare round the head and the pool of light it throws on the road, one mesh, so
            // that the renderer draws every lamp's light in one go; shown with the flares at night.
            GameObject* flare = scene.CreateObject("Flare", flares);
            flare->localPosition = at + Vec3{0, 5.7f, 0} + reach;
            auto* fr = flare->AddComponent<MeshRenderer>();
            fr->mesh = lightMesh;
            fr->materials.push_back(flarePaint);
            fr->castShadows = false;
        }
    day->_nightFlare = flares;

    // Rain and snow around the camera; the screen's rain drops while the car stands.
    // Rain: thin pale streaks, slanted by a little wind, lit from within so the grey light of a
    // rainy day does not swallow them.
    GameObject* rain = scene.CreateObject("Rain");
    auto* drops = rain->AddComponent<WeatherParticles>();
    drops->count = 700;
    drops->halfSpan = 22;
    drops->height = 16;
    drops->fallSpeed = 16;
    drops->wind = 2.5f;
    drops->size = {0.022f, 0.9f, 0.022f};
    drops->minScale = 0.7f;
    drops->maxScale = 1.3f;
    auto dropPaint = Paint("Rain Drop", {0.75f, 0.8f, 0.9f, 0.45f});
    dropPaint->SetColor("_EmissionColor", {0.35f, 0.38f, 0.45f, 1});
    drops->material = dropPaint;
    // Snow: soft round flakes of several sizes, white in any light, swaying as they settle.
    GameObject* snow = scene.CreateObject("Snow");
    auto* flakes = snow->AddComponent<WeatherParticles>();
    flakes->count = 600;
    flakes->halfSpan = 22;
    flakes->height = 14;
    flakes->fallSpeed = 1.6f;
    flakes->drift = 0.9f;
    flakes->size = {0.09f, 0.09f, 0.09f};
    flakes->shape = MeshKind::Sphere;
    flakes->minScale = 0.5f;
    flakes->maxScale = 1.5f;
    auto flakePaint = Paint("Snow Flake", {1, 1, 1, 0.9f});
    flakePaint->SetColor("_EmissionColor", {0.7f, 0.72f, 0.75f, 1});
    flakes->material = flakePaint;
    auto* screenRain = rain->AddComponent<Rain>();
    GameObject* screen = ui::Panel(scene, "_rainDrop", hud, ui::kFullScreen, Color::Clear());
    auto dropPicture = ui::DiscPicture("ScreenDrop", 24, {0.8f, 0.88f, 1, 0.3f});
    // Drops where they happen to land on the glass, of many sizes, a few run long.
    unsigned seed = 2024;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int k = 0; k < 22; ++k) {
        const float x = 20 + next() * 1220, y = 20 + next() * 660, w = 7 + next() * next() * 26;
        const float h = next() < 0.2f ? w * (1.8f + next()) : w * (0.85f + 0.3f * next());
        ui::Icon(scene, "Drop", screen, {x, y, w, h}, dropPicture);
    }
    screen->SetActive(false);
    screenRain->_rainDrop = screen;
    rain->SetActive(false);
    snow->SetActive(false);
    day->_rain = rain;
    day->_snow = snow;

    // The sea beyond the ring road puts a car that got over the wall back at the start.
    GameObject* spawn = scene.Find("SpawnPoint");
    const json::Value* ring = root ? root->Find("ring") : nullptr;
    const float beyond = (ring && ring->Find("offset") ? float(ring->Find("offset")->AsNumber(275)) : 275) + 16;
    auto water = Paint("Sea", {0.1f, 0.3f, 0.5f, 1});
    water->SetFloat("_Metallic", 0.7f);
    water->SetFloat("_MetallicIsWet", 1);
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float c = (side % 2 == 0 ? -1.0f : 1.0f) * (beyond + 150);
        GameObject* sea = scene.CreateObject("Sea", nullptr);
        sea->localPosition = alongX ? Vec3{0, 0.02f, c} : Vec3{c, 0.02f, 0};
        auto* r = sea->AddComponent<MeshRenderer>();
        r->mesh.kind = MeshKind::Plane;
        r->mesh.size = alongX ? Vec3{1200, 1, 300} : Vec3{300, 1, 1200};
        r->materials.push_back(water);
        auto* zone = sea->AddComponent<Collider>();
        zone->isTrigger = true;
        zone->size = alongX ? Vec3{1200, 6, 300} : Vec3{300, 6, 1200};
        sea->AddComponent<Sea>()->_spawnPos = spawn;
    }

    scene.CreateObject("PhysicsUpdateRate")->AddComponent<PhysicsUpdateRate>();

    // The dashboard clock and the hit indicator of the driving screen.
    auto* dashboard = hud->AddComponent<DashboardReadings>();
    ui::Text(scene, std::string(DashboardReadings::kClockObjectName), hud, {590, 66, 100, 30}, "", 22);
    if (GameObject* hit = hud->FindDescendant("HitImg")) dashboard->HitImg = hit->GetComponent<Image>();
}

void AddGaugesAndFlasher(GameObject& root, const CarModelParts& parts)
{
    Scene& scene = root.GetScene();
    if (GameObject* dash = root.FindDescendant(car_anchor::kDashboard)) {
        auto* gauges = root.AddComponent<TurboNeddle>();
        auto needle = [&](const char* name, float x) {
            GameObject* n = scene.CreateObject(name, dash);
            n->localPosition = {x, 0.075f, -0.13f};
            auto* r = n->AddComponent<MeshRenderer>();
            r->mesh.kind = MeshKind::Box;
            r->mesh.size = {0.008f, 0.05f, 0.004f};
            r->materials.push_back(parts.materials.backLight);
            return n;
        };
        gauges->BoostNeedle = needle("BoostNeedle", 0.12f);
        gauges->NoSNeedle = needle("NoSNeedle", 0.22f);
    }
    if (parts.spec.Flasher) root.AddComponent<Flasher>()->SetEnabled(false);
}

} // namespace sg
