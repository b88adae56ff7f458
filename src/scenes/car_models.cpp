/*
 * Registers a prefab for each car model and builds the car when one is spawned. RegisterCarModels
 * makes a model's materials and logo at once and leaves its meshes and model file to the first
 * spawn, all kept in one ModelState that the copies share. On a spawn the order is fixed:
 * BuildCarModel creates the objects, components and property record under the root,
 * ApplyCarModelAsset lays the file over them if one was read, and the decorators work on the
 * result. Sizes and places come from the spec's design through CarBodyShapeOf and from CarMeshes.
 */
#include "scenes/car_models.h"

#include "scenes/world_parts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "garage/item_property.h"
#include "garage/smoke_emitter.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "scenes/car_appearance.h"
#include "scenes/car_mesh.h"
#include "scenes/car_model_file.h"
#include "platform/log.h"
#include "platform/model_asset.h"
#include "scenes/car_parts.h"
#include "scenes/car_stickers.h"
#include "scenes/city_props.h"
#include "scenes/world_parts.h"
#include "world/car_controller.h"
#include "world/drift_collision.h"

namespace sg {
namespace {

MaterialPtr NewMaterial(const CarSpec& spec, std::string_view role, Color color)
{
    // RoleOf strips this prefix again to match a model file's materials, so both must build it
    // alike.
    auto m = std::make_shared<Material>(spec.name + "_" + std::string(role));
    m->SetMainColor(color);
    return m;
}

GameObject* Part(GameObject& parent, std::string_view name, Vec3 position)
{
    GameObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    o->localPosition = position;
    return o;
}

GameObject* Shape(GameObject& parent, std::string_view name, Vec3 position, MeshKind kind, Vec3 size, const MaterialPtr& material)
{
    GameObject* o = Part(parent, name, position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh.kind = kind;
    r->mesh.size = size;
    // 18% of the shortest side, so the rounding fits the thinnest direction: sides 1.08, 0.09 and
    // 0.22 give 0.0162.
    r->mesh.radius = std::min({size.x, size.y, size.z}) * 0.18f;
    r->materials = {material};
    return o;
}

/// Cabin length and its centre along the car, as fractions of the car's length, per body style.
struct CabinShape {
    float length;
    // Positive is towards the front, as +z is forward.
    float offset;
    float heightScale;
};

CabinShape CabinOf(BodyStyle style)
{
    // A 4 m hatch gets a cabin 2.2 m long centred 0.4 m behind the middle, so from -1.5 to 0.7.
    // The pickup's is the one moved forward: at 5 m it spans -0.15 to 1.35 and leaves the rear to
    // the bed.
    switch (style) {
    case BodyStyle::Hatch: return {0.55f, -0.1f, 1.0f};
    case BodyStyle::Sedan: return {0.45f, -0.05f, 1.0f};
    case BodyStyle::Coupe: return {0.38f, -0.08f, 0.95f};
    case BodyStyle::Suv: return {0.62f, -0.1f, 1.0f};
    case BodyStyle::Pickup: return {0.3f, 0.12f, 1.0f};
    case BodyStyle::Van: return {0.8f, -0.05f, 1.0f};
    case BodyStyle::Sports: return {0.36f, -0.1f, 1.0f};
    }
    return {0.45f, 0, 1};
}

/// An object showing one custom mesh in one material.
GameObject* Piece(GameObject& parent, std::string_view name, Vec3 position, const Mesh& mesh, const MaterialPtr& material)
{
    GameObject* o = Part(parent, name, position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->materials = {material};
    return o;
}

void AddWheel(GameObject& root, int index, Vec3 position, const CarMeshes& meshes, const CarMaterials& m)
{
    // `index` picks the name and `position.x` the rim side, so the caller's two must agree. The
    // pieces sit at the wheel object's origin and follow it when it moves or turns.
    GameObject* wheel = Part(root, kWheelObjectNames[index], position);
    Piece(*wheel, "Tyre", {}, meshes.tyre, m.tyre);
    Piece(*wheel, "Rim", {}, position.x < 0 ? meshes.rimLeft : meshes.rimRight, m.ring);
    Piece(*wheel, "BrakeDisc", {}, meshes.brakeDisc, m.brake);
}

} // namespace

CarBodyShape CarBodyShapeOf(const CarSpec& spec)
{
    const VehicleDesign& d = spec.design;
    CarBodyShape b{};
    b.length = d.bodySize.z;
    b.width = d.bodySize.x;
    b.lower = d.bodySize.y;
    b.clearance = d.bodyCenter.y - b.lower * 0.5f;
    b.beltLine = b.clearance + b.lower;
    b.height = b.lower / 0.55f;
    b.front = b.length * 0.5f;
    b.rear = -b.length * 0.5f;
    const CabinShape cabin = CabinOf(spec.style);
    // What is left above the belt line: 1.6 - 1.08 = 0.52, or 0.494 for a coupe, whose roof so
    // ends below b.height. A higher bodyCenter.y shrinks the cabin, since the height comes from
    // bodySize.y alone.
    b.cabinHeight = (b.height - b.beltLine) * cabin.heightScale;
    b.cabinLength = b.length * cabin.length;
    b.cabinZ = b.length * cabin.offset;
    b.wheelX = d.trackWidth * 0.5f;
    b.wheelZ = d.wheelbase * 0.5f;
    b.wheelY = d.wheelHeight;
    b.wheelRadius = d.wheelRadius;
    b.wheelWidth = d.wheelWidth;
    return b;
}

CarMaterials MakeCarMaterials(const CarSpec& spec)
{
    CarMaterials m;
    m.body = NewMaterial(spec, "Body", spec.paint);
    m.body->SetFloat("_Metallic", 0.4f);
    m.body->SetFloat("_ReflectionIntensity", 0.5f);
    m.body->SetColor("_SecondaryPaint", spec.paint);
    m.ring = NewMaterial(spec, "Ring", {0.2f, 0.2f, 0.2f, 1});
    m.ring->SetFloat("_Metallic", 0.8f);
    m.glass = NewMaterial(spec, "Glass", {0.05f, 0.07f, 0.1f, 0.6f});
    m.glassIn = NewMaterial(spec, "GlassIn", {0.05f, 0.07f, 0.1f, 0.4f});
    m.interior = NewMaterial(spec, "Interior", {0.22f, 0.2f, 0.19f, 1});
    m.underglow = NewMaterial(spec, "Underglow", {0.5f, 0.0f, 0.0f, 1});
    m.frontLight = NewMaterial(spec, "FrontLight", {0.95f, 0.95f, 0.9f, 0.8f});
    m.frontLight->SetColor("_EmissionColor", {0.55f, 0.55f, 0.5f, 1});
    m.backLight = NewMaterial(spec, "BackLight", {0.8f, 0.05f, 0.05f, 0.8f});
    m.backLight->SetColor("_EmissionColor", {0.45f, 0.02f, 0.02f, 1});
    m.trim = NewMaterial(spec, "Trim", {0.08f, 0.08f, 0.09f, 1});
    m.tyre = NewMaterial(spec, "Tyre", {0.06f, 0.06f, 0.065f, 1});
    m.brake = NewMaterial(spec, "Brake", {0.42f, 0.42f, 0.44f, 1});
    m.brake->SetFloat("_Metallic", 0.6f);
    m.lightWire = NewMaterial(spec, "LWire", {0.2f, 0.6f, 1.0f, 1});
    // The cabin sits in the roof's shadow: its trims are mid and light greys with a little glow of
    // their own, as the light bounced round a real cabin would give them.
    m.dashboard = NewMaterial(spec, "Dashboard", {0.22f, 0.22f, 0.23f, 1});
    m.dashboard->SetColor("_EmissionColor", {0.035f, 0.035f, 0.035f, 1});
    m.cabin = NewMaterial(spec, "Cabin", {0.56f, 0.53f, 0.49f, 1});
    m.cabin->SetColor("_EmissionColor", {0.07f, 0.065f, 0.06f, 1});
    m.killometer = NewMaterial(spec, "Killometer", {1, 1, 1, 1});
    m.plate = NewMaterial(spec, "Plate", {0.95f, 0.95f, 0.92f, 1});
    m.dashboardBtns = NewMaterial(spec, "DashboardBtns", {1, 1, 1, 1});
    return m;
}

const MaterialPtr& CarHeadlightPool()
{
    // Made on the first call and then shared by the cars of all models, so a change to it shows on
    // every one. It stands outside CarMaterials and has no model prefix.
    static const MaterialPtr kPool = [] {
        auto m = std::make_shared<Material>("Headlight Pool");
        m->SetMainColor({1, 0.96f, 0.86f, 0});
        m->SetFloat("_NightAlpha", 0.5f);
        m->SetColor("_GlowColor", {0.95f, 0.9f, 0.74f, 1});
        m->SetColor("_EmissionColor", {0, 0, 0, 1});
        m->SetMainTexture(city_props::PoolPicture());
        return m;
    }();
    return kPool;
}

TexturePtr MakeCarLogo(const CarSpec& spec)
{
    constexpr int kSize = 64;
    return Texture::Painted(spec._carBrand + " logo", kSize, kSize, [colour = spec.logoColor](Texture& logo) {
        logo.Fill(Color::Clear());
        const float half = kSize / 2.0f;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres mapped to -1..1 from the middle: x = 0 gives -0.984 and x = 63
                // gives 0.984.
                const float dx = (float(x) + 0.5f - half) / half;
                const float dy = (float(y) + 0.5f - half) / half;
                // The diamond's corners reach 0.55 and so stay clear of the ring, which starts at
                // 0.78. A pixel at (0.5, 0.5) has r 0.707 and sum 1.0, so it gets the dark field;
                // beyond r 1 the picture stays transparent.
                const float r = std::sqrt(dx * dx + dy * dy);
                // A ring in the brand's colour around a white diamond.
                if (r <= 1.0f && r >= 0.78f) logo.SetPixel(x, y, colour);
                else if (std::abs(dx) + std::abs(dy) <= 0.55f) logo.SetPixel(x, y, Color::White());
                else if (r < 0.78f) logo.SetPixel(x, y, {colour.r * 0.35f, colour.g * 0.35f, colour.b * 0.35f, 1});
            }
    });
}

void BuildCarModel(GameObject& root, const CarSpec& spec, const CarMaterials& m, const TexturePtr& logo)
{
    BuildCarModel(root, spec, m, logo, BuildCarMeshes(spec));
}

// Builds the whole generated car under `root`. `meshes` must come from the same spec: bumpers,
// plates and camera places are set from CarBodyShapeOf, but lamps, dashboard and trunk from
// `meshes`, and the two have to meet.
void BuildCarModel(GameObject& root, const CarSpec& spec, const CarMaterials& m, const TexturePtr& logo, const CarMeshes& meshes)
{
    const VehicleDesign& d = spec.design;
    const CarBodyShape b = CarBodyShapeOf(spec);
    const float length = b.length, width = b.width, lower = b.lower, clearance = b.clearance, beltLine = b.beltLine;
    const float height = b.height, front = b.front, rear = b.rear;
    root.tag = "Car";

    // The lower body is what the kit collides; the player's collider carries the tag "Player".
    GameObject* body = Piece(root, car_anchor::kBody, d.bodyCenter, meshes.body, m.body);
    body->tag = "Player";
    body->AddComponent<Collider>()->size = d.bodySize;
    // Offsets are from the centre of the body, not the ground: with lower 0.88 and the centre at
    // 0.64 the bumpers sit at 0.376.
    Piece(*body, "Bumper Front", {0, -lower * 0.3f, front}, meshes.bumperFront, m.trim);
    Piece(*body, "Bumper Rear", {0, -lower * 0.3f, rear}, meshes.bumperRear, m.trim);

    const float cabinHeight = b.cabinHeight, cabinLength = b.cabinLength, cabinZ = b.cabinZ;
    Piece(root, car_anchor::kCabin, meshes.cabinCentre, meshes.glass, m.glass);
    Piece(root, "Roof", {}, meshes.roof, m.body);
    Piece(root, "CabinInner", meshes.cabinCentre, meshes.glassInside, m.glassIn);
    Piece(root, "BodyTrim", {}, meshes.trim, m.trim);
    Piece(root, "Well", {}, meshes.well, m.trim);
    Piece(root, "RoofInside", {}, meshes.roofInside, m.cabin);
    Piece(root, car_anchor::kInterior, {}, meshes.interior, m.interior);
    // The detailed interior, shown while the camera is inside.
    GameObject* detail = Part(root, car_anchor::kInteriorDetail, {});
    Piece(*detail, "Seats", {}, meshes.seatsDetailed, m.interior);
    Piece(*detail, "Panels", {}, meshes.cabinPanels, m.dashboard);
    Piece(*detail, "Trim", {}, meshes.cabinTrim, m.cabin);
    Piece(*detail, "Details", {}, meshes.cabinDark, m.trim);
    // Hiding the parent hides the four pieces with it, so one switch changes the whole interior.
    detail->SetActive(false);
    GameObject* dash = Piece(root, car_anchor::kDashboard, meshes.dashboardAt, meshes.dashboard, m.dashboard);
    Piece(*dash, "Killometer", meshes.gaugeFaceAt, meshes.gaugeFace, m.killometer);
    // The car's own light wire lines the cabin; the catalogue's door strip is the outside one.
    Piece(root, "LWire", {}, meshes.lightWire, m.lightWire);

    const float x = d.trackWidth * 0.5f;
    const float z = d.wheelbase * 0.5f;
    // Left front, right front, left rear, right rear: AddWheel uses the index into
    // kWheelObjectNames, so a changed order would put names on the wrong wheels. A track of 1.6
    // and a wheelbase of 2.7 give x 0.8 and z 1.35.
    const Vec3 wheels[4] = {{-x, d.wheelHeight, z}, {x, d.wheelHeight, z}, {-x, d.wheelHeight, -z}, {x, d.wheelHeight, -z}};
    for (int i = 0; i < 4; ++i) AddWheel(root, i, wheels[i], meshes, m);

    // Lamps: the glass is always there and glows a little; the kit shows the beams and the daytime lights.
    for (int i = 0; i < 2; ++i) {
        const char* which = i == 0 ? " L" : " R";
        Piece(root, std::string("FrontLamp") + which, meshes.frontLampAt[i], meshes.frontLamp, m.frontLight);
        Piece(root, std::string("RearLamp") + which, meshes.rearLampAt[i], meshes.rearLamp, m.backLight);
    }
    const float lampY = meshes.frontLampAt[0].y;
    GameObject* headlights = Part(root, kHeadlightsObjectName, {0, lampY, front + 0.05f});
    for (int i = 0; i < 2; ++i) {
        // The group already has the lamp's height and the front's z, so a beam adds only its side.
        GameObject* beam = Part(*headlights, i == 0 ? car_anchor::kHeadLightLeft : car_anchor::kHeadLightRight, {meshes.frontLampAt[i].x, 0, 0});
        auto* light = beam->AddComponent<Light>();
        light->type = Light::Type::Spot;
        light->range = 40;
        light->intensity = 1;
    }
    // The pool is light drawn on the road, not a solid thing, so it must not cast a shadow.
    Piece(*headlights, "Pool", {}, meshes.headlightPool, CarHeadlightPool())->GetComponent<MeshRenderer>()->castShadows = false;
    headlights->SetActive(false);
    GameObject* daylights = Part(root, kDaylightsObjectName, {0, lampY - 0.08f, front + 0.03f});
    Shape(*daylights, "Strip", {}, MeshKind::Box, {width * 0.7f, 0.03f, 0.02f}, m.frontLight);
    daylights->SetActive(false);

    // Plates, exhaust, smoke and underglow: the places the workshops and parts attach to.
    Piece(root, car_anchor::kPlateFront, {0, clearance + lower * 0.25f, front + 0.07f}, meshes.plate, m.plate);
    Piece(root, car_anchor::kPlateRear, {0, clearance + lower * 0.45f, rear - 0.07f}, meshes.plate, m.plate);
    Piece(root, car_anchor::kExhaust, {width * 0.3f, clearance + 0.05f, rear - 0.05f}, meshes.exhaust, m.ring);
    GameObject* smoke = Part(root, car_anchor::kSmoke, {0, 0.1f, -z});
    smoke->AddComponent<SmokeEmitter>();
    smoke->SetActive(false);
    // Wider than the car but shorter: for 1.8 by 4.4 it is 1.98 by 3.96, so the glow reaches past
    // the sides. The 0.03 keeps it apart from a road at height 0.
    GameObject* under = Shape(root, car_anchor::kUnderLight, {0, 0.03f, 0}, MeshKind::Plane, {width * 1.1f, 1, length * 0.9f}, m.underglow);
    under->SetActive(false);

    // Anchors for cameras, cargo and the trunk lid with its two poses.
    GameObject* content = Part(root, car_anchor::kContentPos, spec.style == BodyStyle::Pickup ? Vec3{0, beltLine + 0.3f, rear * 0.5f}
                                                                                                : Vec3{0, height + 0.05f, cabinZ});
    Part(root, car_anchor::kHoodCam, {0, beltLine + 0.1f, front * 0.6f});
    Part(root, car_anchor::kGarageCameraPos, {0, height + 0.8f, rear - 3.0f});
    Part(root, car_anchor::kSeatCameraPos, CarDriverEye(b));
    Part(root, car_anchor::kAviz, {0, beltLine + cabinHeight * 0.8f, cabinZ + cabinLength * 0.35f});
    const Vec3 lidPlace = meshes.trunkAt;
    GameObject* trunk = Piece(root, car_anchor::kTrunk, lidPlace, meshes.trunkLid, m.body);
    Part(*trunk, car_anchor::kTrunkHolder, {});
    // The two poses hang on the root, not on the lid, so they stay put while it moves; the holder
    // is the lid's child and goes along.
    Part(root, car_anchor::kTrunkClose, lidPlace);
    Part(root, car_anchor::kTrunkOpen, lidPlace + Vec3{0, length * 0.1f, -length * 0.06f})->localRotation = Quat::Euler(-60, 0, 0);

    GameObject* roofSiren = nullptr;
    if (spec.SirenRoof) {
        // Uses the belt line plus the cabin's height, not `height`, as a coupe's roof is lower:
        // 1.574 against 1.6.
        roofSiren = Part(root, car_anchor::kSirenRoof, {0, beltLine + cabinHeight + 0.06f, cabinZ});
        Shape(*roofSiren, "Bar", {}, MeshKind::RoundedBox, {width * 0.6f, 0.09f, 0.22f}, m.lightWire);
    }

    // The car: a moving body for trigger volumes, the kit's vehicle and the property record.
    root.AddComponent<Rigidbody>()->mass = d.mass;
    // The controller gets the same design that placed the body and wheels, so driving and looks
    // agree.
    root.AddComponent<CarController>()->design = d;
    auto* record = root.AddComponent<ItemProperty>();
    record->ItemName = spec.ItemName;
    record->OP = spec.OP;
    record->PayWithGem = spec.PayWithGem;
    record->_carName = spec._carName;
    record->_carBrand = spec._carBrand;
    record->CarLogo = logo;
    record->TuningPrice = spec.TuningPrice;
    record->Smoke = spec.Smoke;
    record->Penumatic = spec.Penumatic;
    record->Siren = spec.Siren;
    record->SirenRoof = spec.SirenRoof;
    record->Flasher = spec.Flasher;
    record->PlakHider = spec.PlakHider;
    record->SirenRoofObj = roofSiren;
    record->ContentPos = content;
    // These pointers lead to objects of this car. ApplyCarModelAsset reuses an object found by
    // name instead of making a new one, so they still lead to the shown object after a model file
    // is laid over.
    record->Mesh = body;
}

namespace {

/// What one model of the roster keeps for all its copies.
struct ModelState {
    CarSpec spec;
    CarMaterials materials;
    TexturePtr logo;
    std::optional<CarMeshes> meshes;
    // Needed beside `file`, which is empty both before the search and after a failed one; without
    // it each spawn would search again.
    bool fileLooked = false;
    std::optional<ModelAsset> file;
    std::vector<MaterialPtr> fileMaterials;
};

} // namespace

/// A hit against a wall clears the live drift score; on the root, which hears every part's contacts.
void AddDriftCollision(GameObject& root, const CarModelParts& /*parts*/) { root.AddComponent<DriftCollision>(); }

std::vector<CarModelDecorator> CarModelDecorators() { return {DecorateCarParts, DecorateCarAppearance, DecorateCarStickers, AddDriftCollision, AddGaugesAndFlasher}; }

void RegisterCarModels(Engine& engine)
{
    RegisterCarParts(engine);
    RegisterStickers(engine);
    RegisterCarModels(engine, LoadRoster(engine.resources), CarModelDecorators());
}

void RegisterCarModels(Engine& engine, const std::vector<CarSpec>& roster, std::vector<CarModelDecorator> decorators)
{
    // Held by shared pointer because the prefab callbacks outlive this call and use one list
    // between them.
    auto shared = std::make_shared<std::vector<CarModelDecorator>>(std::move(decorators));
    for (const CarSpec& spec : roster) {
        // The first prefab under a name stays; a repeated name in the roster, or a second call,
        // adds nothing.
        if (engine.resources.FindPrefab(spec.name)) continue;
        // One set of materials and one logo per model, shared by every spawned copy.
        // The meshes are made, and an artist's model file looked for, on the model's first spawn.
        auto model = std::make_shared<ModelState>();
        model->spec = spec;
        model->materials = MakeCarMaterials(spec);
        model->logo = MakeCarLogo(spec);
        // Captures both pointers by value, which keeps the model's state alive as long as the
        // prefab.
        engine.resources.RegisterPrefab(spec.name, [model, shared](GameObject& root) {
            ModelState& state = *model;
            const CarSpec& carSpec = state.spec;
            const CarMaterials& materials = state.materials;
            const TexturePtr& logo = state.logo;
            if (!state.meshes) state.meshes = BuildCarMeshes(carSpec);
            if (!state.fileLooked) {
                // Set before reading, so a missing or broken file is not tried again at the next
                // spawn.
                state.fileLooked = true;
                Engine& e = root.GetScene().GetEngine();
                const std::string file = CarModelFileName(carSpec);
                // Without a model reader the file is not loaded at all. A missing file gives no
                // warning here; an unreadable one is logged, once per model.
                if (auto bytes = e.services.models ? e.resources.LoadText(file) : std::nullopt) {
                    std::string error;
                    state.file = e.services.models->Read(*bytes, error);
                    if (!state.file) LogWarning("cars", file + ": " + error + "; the generated model is shown");
                }
            }
            // Built even when there is a file, which brings only nodes, meshes and materials: the
            // collider, controller, record and anchors come from here.
            BuildCarModel(root, carSpec, materials, logo, *state.meshes);
            // Before the decorators, so that they find the objects where the file has put them.
            if (state.file) ApplyCarModelAsset(root, *state.file, carSpec, materials, state.fileMaterials);
            const CarModelParts parts{carSpec, materials, logo};
            for (const CarModelDecorator& decorate : *shared) decorate(root, parts);
        });
    }
}

} // namespace sg
