#include "scenes/traffic_looks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/mesh_shapes.h"
#include "platform/scene.h"
#include "scenes/car_mesh.h"
#include "scenes/car_models.h"
#include "scenes/car_roster.h"
#include "scenes/city_props.h"
#include "scenes/world_parts.h"

namespace sg {
namespace {

/// The bodies a city's traffic is made of, most often first: the n-th entry of a style takes the
/// roster's n-th model of that style, so there are two sedans and two hatches.
constexpr float kTrafficWheelRadius = 0.34f;

const std::vector<BodyStyle> kTrafficStyles = {BodyStyle::Sedan,  BodyStyle::Hatch, BodyStyle::Suv,   BodyStyle::Van,   BodyStyle::Sedan,
                                               BodyStyle::Pickup, BodyStyle::Hatch, BodyStyle::Coupe, BodyStyle::Sports};

MaterialPtr Glow(std::string name, Color color, float glow)
{
    auto m = Paint(std::move(name), color);
    m->SetColor("_EmissionColor", {color.r * glow, color.g * glow, color.b * glow, 1});
    return m;
}

/// The materials every traffic car shares; only the body paint is its own.
struct TrafficPaints {
    MaterialPtr trim, lamp, tail, taxi, stripe, tyre, rims[3];
    MaterialPtr dark;   ///< windows, trim, bumpers and the opponents' plates, in `DarkPicture`
    MaterialPtr plates; ///< the traffic's number plates, in `PlatesPicture`
};

/// The picture of a traffic car's dark mesh: a strip of trim black, the windows' dark glass with
/// the sky's sheen fading down it and two streaks of light across, and four number plates.
constexpr int kDarkWidth = 256, kDarkHeight = 128, kPlates = 4;
// Plates as the player's: dark blue letters on off-white.
constexpr Color kPlateWhite{0.96f, 0.96f, 0.93f, 1}, kPlateInk{0.05f, 0.05f, 0.1f, 1}, kPlateRim{0.2f, 0.2f, 0.22f, 1};
constexpr float kTrimU = 16.0f / kDarkWidth, kGlassU0 = 32.0f / kDarkWidth, kGlassU1 = 128.0f / kDarkWidth;

TexturePtr DarkPicture()
{
    return Texture::Painted("Traffic Dark", kDarkWidth, kDarkHeight, [](Texture& t) {
        t.Fill({0.08f, 0.08f, 0.09f, 1});
        for (int y = 0; y < kDarkHeight; ++y)
            for (int x = 32; x < 128; ++x) {
                const float u = float(x - 32) / 96, v = float(y) / kDarkHeight;
                const float sky = 0.9f * (1 - v) * (1 - v);
                const float streak = std::abs(std::fmod(u * 1.6f + v * 0.7f, 1.0f) - 0.5f) < 0.06f ? 0.22f : 0;
                const float k = sky + streak;
                t.SetPixel(x, y, {0.05f + 0.4f * k, 0.07f + 0.46f * k, 0.1f + 0.52f * k, 1});
            }
        const char* numbers[kPlates] = {"12 B 345", "47 K 208", "63 M 917", "28 N 560"};
        for (int i = 0; i < kPlates; ++i) {
            const int y0 = i * 32;
            for (int y = y0; y < y0 + 32; ++y)
                for (int x = 128; x < 256; ++x) {
                    const bool rim = y < y0 + 2 || y >= y0 + 30 || x < 130 || x >= 254;
                    t.SetPixel(x, y, rim ? kPlateRim : kPlateWhite);
                }
            city_props::Lettering(t, numbers[i], 192, y0 + 16, 2, kPlateInk);
        }
    });
}

/// The traffic's number plates, one cell of 128 x 32 pixels each, four across.
constexpr int kPlateCellW = 128, kPlateCellH = 32, kPlateColumns = 4;
constexpr int kPlatesWidth = kPlateCellW * kPlateColumns, kPlatesHeight = kPlateCellH * (kTrafficPlates / kPlateColumns);

TexturePtr PlatesPicture()
{
    return Texture::Painted("Traffic Plates", kPlatesWidth, kPlatesHeight, [](Texture& t) {
        t.Fill(kPlateRim);
        for (int i = 0; i < kTrafficPlates; ++i) {
            const int x0 = i % kPlateColumns * kPlateCellW, y0 = i / kPlateColumns * kPlateCellH;
            for (int y = y0 + 2; y < y0 + kPlateCellH - 2; ++y)
                for (int x = x0 + 2; x < x0 + kPlateCellW - 2; ++x) t.SetPixel(x, y, kPlateWhite);
            city_props::Lettering(t, TrafficPlateText(i).c_str(), x0 + kPlateCellW / 2, y0 + kPlateCellH / 2, 2, kPlateInk);
        }
    });
}

TrafficPaints MakeTrafficPaints()
{
    TrafficPaints p;
    // Opaque glass: there is no cabin inside to see.
    p.dark = Paint("Traffic Dark", {1, 1, 1, 1});
    p.dark->SetMainTexture(DarkPicture());
    p.dark->SetFloat("_Metallic", 0.35f);
    p.plates = Paint("Traffic Plates", {1, 1, 1, 1});
    p.plates->SetMainTexture(PlatesPicture());
    p.trim = Paint("Traffic Trim", {0.08f, 0.08f, 0.09f, 1});
    p.lamp = Glow("Traffic Lamp", {1, 0.95f, 0.8f, 1}, 0.6f);
    p.tail = Glow("Traffic Tail", {0.95f, 0.1f, 0.08f, 1}, 0.6f);
    p.taxi = Glow("Traffic Taxi", {1, 0.8f, 0.1f, 1}, 0.6f);
    p.stripe = Paint("Traffic Stripe", {0.95f, 0.95f, 0.95f, 1});
    p.tyre = Paint("Traffic Tyre", {0.05f, 0.05f, 0.05f, 1});
    p.rims[0] = Paint("Traffic Chrome", {0.75f, 0.76f, 0.8f, 1});
    p.rims[0]->SetFloat("_Metallic", 0.8f);
    p.rims[1] = Paint("Traffic Dark Rim", {0.16f, 0.16f, 0.17f, 1});
    p.rims[2] = Paint("Traffic Gold", {0.85f, 0.65f, 0.2f, 1});
    p.rims[2]->SetFloat("_Metallic", 0.6f);
    return p;
}

/// A part model that is one mesh in one material, centred on its spawn point.
void RegisterSolid(Engine& engine, const std::string& name, Mesh mesh, MaterialPtr material)
{
    engine.resources.RegisterPrefab(name, [mesh = std::move(mesh), material = std::move(material)](GameObject& root) {
        auto* r = root.AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->materials = {material};
        r->castShadows = false;
    });
}

/// A pair of lenses, one each side at +-x, in one mesh.
void AddPair(MeshData& m, float x, const Vec3& size, float bevel)
{
    for (float side : {-1.0f, 1.0f}) AddBevelBox(m, {side * x, 0, 0}, size, bevel);
}

/// Two round lamps a side: octagons, as a low-poly lens reads from a few metres.
void AddTwinRounds(MeshData& m, float x, float width, float height, float depth)
{
    const float d = std::min(height, width * 0.48f);
    for (float side : {-1.0f, 1.0f})
        for (float k : {-1.0f, 1.0f}) AddBevelBox(m, {side * x + k * d * 0.52f, 0, 0}, {d, d, depth}, d * 0.29f);
}

/// Two stripes over the hood, following its line from the windscreen to the nose.
MeshData HoodStripes(const CarSpec& spec, float from, float to, const Vec3& at)
{
    MeshData m;
    MeshBuilder b(m);
    constexpr int kSteps = 8;
    for (float x : {-0.16f, 0.16f})
        for (int i = 0; i < kSteps; ++i) {
            const float z0 = from + (to - from) * float(i) / kSteps, z1 = from + (to - from) * float(i + 1) / kSteps;
            const float y0 = CarBodyTopAt(spec, z0) + 0.006f - at.y, y1 = CarBodyTopAt(spec, z1) + 0.006f - at.y;
            b.FlatQuad({x - 0.07f, y0, z0 - at.z}, {x + 0.07f, y0, z0 - at.z}, {x + 0.07f, y1, z1 - at.z}, {x - 0.07f, y1, z1 - at.z},
                       {0, 1, 0});
        }
    return m;
}

/// The lower body and roof in one mesh, the glass in another, the trim and bumpers in a third;
/// all moved into the space of an object standing at `origin` in the car. `paintFar`,
/// `paintFarthest`: the painted mesh with the coarse and the coarsest lower body; `trimFar`:
/// only the bumpers, as plain boxes.
struct Shell {
    MeshData paint, paintFar, paintFarthest, glass, trim, trimFar;
};

Shell ShellOf(const CarSpec& spec, const CarMeshes& m, const Vec3& origin)
{
    Shell s;
    const Vec3 bodyAt = spec.design.bodyCenter;
    Append(s.paint, *m.body.data, bodyAt - origin);
    Append(s.paint, *m.roof.data, -origin);
    Append(s.paintFar, *m.bodyFar, bodyAt - origin);
    Append(s.paintFar, *m.roof.data, -origin);
    Append(s.paintFarthest, *m.bodyFarthest, bodyAt - origin);
    Append(s.paintFarthest, *m.roof.data, -origin);
    Append(s.glass, *m.glass.data, m.cabinCentre - origin);
    Append(s.trim, *m.trim.data, -origin);
    const float lower = spec.design.bodySize.y, front = spec.design.bodySize.z * 0.5f;
    Append(s.trim, *m.bumperFront.data, bodyAt + Vec3{0, -lower * 0.3f, front} - origin);
    Append(s.trim, *m.bumperRear.data, bodyAt + Vec3{0, -lower * 0.3f, -front} - origin);
    // The bumpers' measures, read back from their mesh.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : m.bumperFront.data->vertices)
        lo = {std::min(lo.x, v.position[0]), std::min(lo.y, v.position[1]), std::min(lo.z, v.position[2])},
        hi = {std::max(hi.x, v.position[0]), std::max(hi.y, v.position[1]), std::max(hi.z, v.position[2])};
    for (float end : {front, -front}) AddBox(s.trimFar, bodyAt + Vec3{0, -lower * 0.3f, end} - origin, hi - lo);
    return s;
}

/// The painted shell, coarse from afar and coarser still from further.
Mesh PaintMesh(Shell& shell)
{
    Mesh m = CustomMesh(std::move(shell.paint));
    m.coarse = std::make_shared<const MeshData>(std::move(shell.paintFar));
    m.coarseFrom = kFarBodyDistance;
    m.coarsest = std::make_shared<const MeshData>(std::move(shell.paintFarthest));
    m.coarsestFrom = kFarthestBodyDistance;
    return m;
}

/// The windows take the glass of the dark picture, the sheen at their top; the trim its black.
void PaintDark(Shell& shell)
{
    float top = -1e9f, bottom = 1e9f, front = -1e9f, rear = 1e9f;
    for (const MeshVertex& v : shell.glass.vertices) {
        top = std::max(top, v.position[1]), bottom = std::min(bottom, v.position[1]);
        front = std::max(front, v.position[2]), rear = std::min(rear, v.position[2]);
    }
    for (MeshVertex& v : shell.glass.vertices) {
        const float along = (v.position[2] - rear) / std::max(front - rear, 0.01f);
        v.uv[0] = kGlassU0 + (kGlassU1 - kGlassU0) * (0.05f + 0.9f * along);
        v.uv[1] = 0.05f + 0.9f * (top - v.position[1]) / std::max(top - bottom, 0.01f);
    }
    for (MeshData* trim : {&shell.trim, &shell.trimFar})
        for (MeshVertex& v : trim->vertices) v.uv[0] = kTrimU, v.uv[1] = 0.5f;
}

/// A picture's rectangle, in texture coordinates: where a plate's face reads from, and a plain
/// spot for the plate's edges.
struct PlateCell {
    float u0, v0, u1, v1;
    float edgeU, edgeV;
};

/// Where a body's number plates stand (where the player's car has them): nose, then tail.
std::array<Vec3, 2> PlatePlaces(const CarBodyShape& b)
{
    return {Vec3{0, b.clearance + b.lower * 0.25f, b.front + 0.07f}, Vec3{0, b.clearance + b.lower * 0.45f, b.rear - 0.07f}};
}

/// Number plates on the nose and the tail (`only` one of them, 0 or 1, when not -1), `cell` of
/// their picture on their faces, read the right way round from outside.
void AddPlates(MeshData& m, const CarBodyShape& b, const PlateCell& cell, const Vec3& origin, int only = -1)
{
    const std::array<Vec3, 2> places = PlatePlaces(b);
    const Vec3 size{0.52f, 0.12f, 0.02f};
    for (int end = 0; end < 2; ++end) {
        if (only >= 0 && end != only) continue;
        const Vec3 at = places[end] - origin;
        const float out = end == 0 ? 1.0f : -1.0f;
        const std::size_t first = m.vertices.size();
        AddBox(m, at, size);
        for (std::size_t i = first; i < m.vertices.size(); ++i) {
            MeshVertex& v = m.vertices[i];
            if (v.normal[2] * out < 0.5f) {
                v.uv[0] = cell.edgeU, v.uv[1] = cell.edgeV;
                continue;
            }
            // Seen from ahead of the nose the viewer's right is -x, from behind the tail +x.
            const float across = 0.5f - out * (v.position[0] - at.x) / size.x;
            const float down = 0.5f - (v.position[1] - at.y) / size.y;
            v.uv[0] = cell.u0 + (cell.u1 - cell.u0) * across;
            v.uv[1] = cell.v0 + (cell.v1 - cell.v0) * down;
        }
    }
}

/// Plate `plate` of the dark picture's four (the race opponents').
PlateCell DarkPlate(int plate)
{
    const float v0 = (32.0f * float(plate % kPlates) + 1) / kDarkHeight;
    return {129.0f / kDarkWidth, v0, 255.0f / kDarkWidth, v0 + 30.0f / kDarkHeight, kTrimU, 0.5f};
}

/// Traffic plate `plate` of the plates picture.
PlateCell TrafficPlate(int plate)
{
    const int i = (plate % kTrafficPlates + kTrafficPlates) % kTrafficPlates;
    const float x0 = float(i % kPlateColumns * kPlateCellW), y0 = float(i / kPlateColumns * kPlateCellH);
    return {(x0 + 1) / kPlatesWidth, (y0 + 1) / kPlatesHeight, (x0 + kPlateCellW - 1) / kPlatesWidth,
            (y0 + kPlateCellH - 1) / kPlatesHeight, (x0 + 0.5f) / kPlatesWidth, (y0 + 0.5f) / kPlatesHeight};
}

TrafficBody MakeTrafficBody(Engine& engine, const CarSpec& spec, const TrafficPaints& paints, const std::vector<std::string>& rims)
{
    const CarMeshes m = BuildCarMeshes(spec);
    const CarBodyShape b = CarBodyShapeOf(spec);
    TrafficBody t;
    t.model = spec.name;
    Shell shell = ShellOf(spec, m, kTrafficBodyAt);
    t.paint = PaintMesh(shell);
    PaintDark(shell);
    // From the farthest: the glass and the bumpers, without the door seams, handles and grille.
    MeshData darkFar = shell.glass;
    Append(darkFar, shell.trimFar);
    Append(shell.glass, shell.trim);
    t.dark = CustomMesh(std::move(shell.glass));
    t.dark.coarse = std::make_shared<const MeshData>(std::move(darkFar));
    t.dark.coarseFrom = kFarthestBodyDistance;
    t.darkMaterial = paints.dark;
    t.shape = b;
    t.plateMaterial = paints.plates;
    t.frontLamps = {0, m.frontLampAt[1].y, m.frontLampAt[1].z};
    t.rearLamps = {0, m.rearLampAt[1].y, m.rearLampAt[1].z};
    t.roof = m.roofCentre;
    const float hoodZ = m.hoodBack + (b.front - m.hoodBack) * 0.4f;
    t.hood = {0, CarBodyTopAt(spec, hoodZ), hoodZ};
    const float x = b.wheelX, z = b.wheelZ, y = b.wheelRadius;
    const Vec3 wheels[4] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
    std::copy(std::begin(wheels), std::end(wheels), t.wheels);

    const std::string prefix = spec.name + " Traffic";
    auto part = [&](std::vector<std::string>& list, const std::string& kind, Mesh mesh, const MaterialPtr& material) {
        const std::string name = prefix + kind + std::to_string(list.size());
        RegisterSolid(engine, name, std::move(mesh), material);
        list.push_back(name);
    };
    auto none = [&](std::vector<std::string>& list, const std::string& kind) {
        const std::string name = prefix + kind + std::to_string(list.size());
        engine.resources.RegisterPrefab(name, [](GameObject&) {});
        list.push_back(name);
    };

    // Lamps: the model's own pair, twin round lamps, a light bar across the nose or the tail.
    const float lampX = m.frontLampAt[1].x, tailX = m.rearLampAt[1].x;
    const Vec3 lamp = m.frontLampSize, tail = m.rearLampSize;
    MeshData f0, f1, f2, r0, r1, r2;
    AddPair(f0, lampX, lamp, 0.02f);
    AddTwinRounds(f1, lampX, lamp.x, lamp.y, lamp.z);
    AddBevelBox(f2, {}, {lampX * 2 + lamp.x, std::max(0.05f, lamp.y * 0.5f), lamp.z}, 0.015f);
    AddPair(r0, tailX, tail, 0.015f);
    AddTwinRounds(r1, tailX, std::max(tail.x, 0.16f), std::min(tail.y, 0.1f), tail.z);
    AddBevelBox(r2, {}, {tailX * 2 + tail.x, std::min(tail.y, 0.07f), tail.z}, 0.012f);
    part(t.frontLampParts, "LampF", CustomMesh(std::move(f0)), paints.lamp);
    part(t.frontLampParts, "LampF", CustomMesh(std::move(f1)), paints.lamp);
    part(t.frontLampParts, "LampF", CustomMesh(std::move(f2)), paints.lamp);
    part(t.rearLampParts, "LampR", CustomMesh(std::move(r0)), paints.tail);
    part(t.rearLampParts, "LampR", CustomMesh(std::move(r1)), paints.tail);
    part(t.rearLampParts, "LampR", CustomMesh(std::move(r2)), paints.tail);

    // Roofs: bare, a rack, a roof box, a taxi sign; sized to this roof.
    const float roofW = m.roofSize.x, roofL = m.roofSize.z;
    none(t.roofParts, "Roof");
    MeshData rack, box, taxi;
    for (float side : {-1.0f, 1.0f}) {
        AddBevelBox(rack, {side * roofW * 0.4f, 0.05f, 0}, {0.05f, 0.06f, roofL * 0.85f}, 0.015f);
        AddBox(rack, {0, 0.09f, side * roofL * 0.28f}, {roofW * 0.86f, 0.03f, 0.05f});
    }
    AddBevelBox(box, {0, 0.16f, -roofL * 0.05f}, {roofW * 0.68f, 0.24f, roofL * 0.7f}, 0.07f);
    AddBevelBox(taxi, {0, 0.1f, 0}, {std::min(0.62f, roofW * 0.6f), 0.18f, 0.22f}, 0.05f);
    part(t.roofParts, "Roof", CustomMesh(std::move(rack)), paints.trim);
    part(t.roofParts, "Roof", CustomMesh(std::move(box)), paints.trim);
    part(t.roofParts, "Roof", CustomMesh(std::move(taxi)), paints.taxi);

    // Hoods: bare, a scoop, two stripes from the windscreen to the nose.
    none(t.hoodParts, "Hood");
    MeshData scoop;
    AddBevelBox(scoop, {0, 0.03f, 0}, {0.5f, 0.1f, 0.46f}, 0.04f);
    part(t.hoodParts, "Hood", CustomMesh(std::move(scoop)), paints.trim);
    part(t.hoodParts, "Hood", CustomMesh(HoodStripes(spec, m.hoodBack + 0.04f, b.front - 0.08f, t.hood)), paints.stripe);

    t.rimParts = rims;
    t.wheelScale = b.wheelRadius / kTrafficWheelRadius;
    return t;
}

} // namespace

std::vector<const CarSpec*> PickModels(const std::vector<CarSpec>& roster, const std::vector<BodyStyle>& styles)
{
    std::vector<const CarSpec*> picked;
    for (BodyStyle style : styles)
        for (std::size_t i = 1; i < roster.size(); ++i) {
            const CarSpec* spec = &roster[i];
            if (spec->style != style || spec->SirenRoof || std::find(picked.begin(), picked.end(), spec) != picked.end()) continue;
            picked.push_back(spec);
            break;
        }
    return picked;
}

/// The traffic's rims: chrome with five spokes, dark with six, gold with eight; each a tyre with
/// its rim, facing +x (a car turns its left wheels' spawn points round), for one wheel size.
std::vector<std::string> RegisterTrafficRims(Engine& engine, const CarSpec& model, const TrafficPaints& paints)
{
    CarSpec spec = model;
    spec.design.wheelRadius = kTrafficWheelRadius;
    spec.design.wheelWidth = 0.18f + kTrafficWheelRadius * 0.2f;
    std::vector<std::string> names;
    const int spokes[3] = {5, 6, 8};
    for (int i = 0; i < 3; ++i) {
        // Twelve sides: a traffic car is seldom seen from closer than a few metres.
        const CarWheelMeshes w = BuildWheelMeshes(spec, spokes[i], 12);
        const std::string name = "TrafficRim" + std::to_string(i);
        engine.resources.RegisterPrefab(name, [tyre = w.tyre, rim = w.rimRight, tyrePaint = paints.tyre, rimPaint = paints.rims[i]](GameObject& root) {
            auto* r = root.AddComponent<MeshRenderer>();
            r->mesh = tyre;
            r->materials = {tyrePaint};
            r->castShadows = false;
            GameObject* face = root.GetScene().CreateObject("Rim", &root);
            auto* f = face->AddComponent<MeshRenderer>();
            f->mesh = rim;
            f->materials = {rimPaint};
            f->castShadows = false;
        });
        names.push_back(name);
    }
    return names;
}

std::shared_ptr<const std::vector<TrafficBody>> RegisterTrafficLooks(Engine& engine)
{
    auto bodies = std::make_shared<std::vector<TrafficBody>>();
    const std::vector<CarSpec> roster = LoadRoster(engine.resources);
    const TrafficPaints paints = MakeTrafficPaints();
    const std::vector<const CarSpec*> models = PickModels(roster, kTrafficStyles);
    if (models.empty()) return bodies;
    const std::vector<std::string> rims = RegisterTrafficRims(engine, *models.front(), paints);
    for (const CarSpec* spec : models) bodies->push_back(MakeTrafficBody(engine, *spec, paints, rims));
    return bodies;
}

void DressTrafficBody(GameObject& bodyObject, const TrafficBody& body, const MaterialPtr& paint)
{
    auto* r = bodyObject.AddComponent<MeshRenderer>();
    r->mesh = body.paint;
    r->materials = {paint};
    auto piece = [&](const char* name, const Mesh& mesh, const MaterialPtr& material) {
        auto* p = bodyObject.GetScene().CreateObject(name, &bodyObject)->AddComponent<MeshRenderer>();
        p->mesh = mesh;
        p->materials = {material};
        p->castShadows = false;
    };
    piece("Dark", body.dark, body.darkMaterial);
}

std::string TrafficPlateText(int index)
{
    static constexpr char kLetters[] = "ABEKMNOPST";
    // A multiplier prime to 100000 deals every five-digit number once: no two plates alike.
    const int n = int((unsigned(index) * 48271u + 10007u) % 100000u);
    std::string text = std::to_string(n / 1000 % 100 + 100).substr(1) + " ";
    text += kLetters[unsigned(index) * 7u % 10u];
    text += " " + std::to_string(n % 1000 + 1000).substr(1);
    return text;
}

void AddTrafficPlates(GameObject& bodyObject, const TrafficBody& body, int plate)
{
    // One small object a plate: the renderer leaves a far car's plates out, as it does the other
    // small things, where one mesh from nose to tail would be drawn at any distance.
    const std::array<Vec3, 2> places = PlatePlaces(body.shape);
    GameObject* parent = &bodyObject;
    Vec3 origin = kTrafficBodyAt;
    for (int end = 0; end < 2; ++end) {
        MeshData m;
        AddPlates(m, body.shape, TrafficPlate(plate), places[std::size_t(end)], end);
        GameObject* o = bodyObject.GetScene().CreateObject(end == 0 ? "Plates" : "Plate Rear", parent);
        o->localPosition = places[std::size_t(end)] - origin;
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = CustomMesh(std::move(m));
        r->materials = {body.plateMaterial};
        r->castShadows = false;
        parent = o;
        origin = places[std::size_t(end)];
    }
}

std::shared_ptr<const RacerLook> MakeRacerLook(const CarSpec& model, Vec3 bodySize, Vec3 bodyCentre, float track, float wheelbase,
                                               float wheelRadius)
{
    CarSpec spec = model;
    VehicleDesign& d = spec.design;
    d.bodySize = bodySize;
    d.bodyCenter = bodyCentre;
    d.trackWidth = track;
    d.wheelbase = wheelbase;
    d.wheelRadius = wheelRadius;
    d.wheelHeight = wheelRadius + 0.02f;
    const CarMeshes m = BuildCarMeshes(spec);
    auto look = std::make_shared<RacerLook>();
    Shell shell = ShellOf(spec, m, {});
    look->paint = PaintMesh(shell);
    PaintDark(shell);
    Append(shell.glass, shell.trim);
    int plate = 0;
    for (char c : model.name) plate += static_cast<unsigned char>(c);
    AddPlates(shell.glass, CarBodyShapeOf(spec), DarkPlate(plate), {});
    look->dark = CustomMesh(std::move(shell.glass));
    MeshData front, rear;
    for (int i = 0; i < 2; ++i) {
        Append(front, *m.frontLamp.data, m.frontLampAt[i]);
        Append(rear, *m.rearLamp.data, m.rearLampAt[i]);
    }
    look->frontLamp = CustomMesh(std::move(front));
    look->rearLamp = CustomMesh(std::move(rear));
    look->tyre = m.tyre;
    look->rimLeft = m.rimLeft;
    look->rimRight = m.rimRight;
    const TrafficPaints paints = MakeTrafficPaints();
    look->darkMaterial = paints.dark;
    look->lampMaterial = paints.lamp;
    look->tailMaterial = paints.tail;
    look->tyreMaterial = paints.tyre;
    look->rimMaterial = paints.rims[1];
    return look;
}

void DressRacer(GameObject& car, const RacerLook& look, const MaterialPtr& paint)
{
    Scene& scene = car.GetScene();
    GameObject* holder = scene.CreateObject("Look", &car);
    auto piece = [&](GameObject* parent, const char* name, const Mesh& mesh, const MaterialPtr& material, bool shadows) {
        auto* r = scene.CreateObject(name, parent)->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->materials = {material};
        r->castShadows = shadows;
    };
    piece(holder, "Body", look.paint, paint, true);
    piece(holder, "Dark", look.dark, look.darkMaterial, false);
    piece(holder, "FrontLamps", look.frontLamp, look.lampMaterial, false);
    piece(holder, "RearLamps", look.rearLamp, look.tailMaterial, false);
    for (int i = 0; i < 4; ++i)
        if (GameObject* wheel = car.FindChild(kWheelObjectNames[i])) {
            piece(wheel, "Tyre", look.tyre, look.tyreMaterial, true);
            piece(wheel, "Rim", i % 2 == 0 ? look.rimLeft : look.rimRight, look.rimMaterial, false);
        }
}

} // namespace sg
