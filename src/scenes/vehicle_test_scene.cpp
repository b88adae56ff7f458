// The car-controller kit's own proving ground (build index 9): a long flat road between walls,
// one reference car with the player's controller, a chase camera, a drift scorer and a small
// dashboard. Scripts drive it headless; on the desktop it is the place to feel the handling.

#include <memory>
#include <string>

#include "customise/dashboard_readings.h"
#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "scenes/scenes.h"
#include "scenes/ui_builders.h"
#include "world/car_controller.h"
#include "world/drift_collision.h"
#include "world/drift_manager.h"

namespace sg {

namespace {

constexpr int kBuildIndex = 9;
// Serves as the prefab's registered name and, with "(Clone)" added, as the name of the car
// standing in the scene.
constexpr const char* kTestCarPrefab = "TestCar";

// The road: 200 m wide, 3 km long, its surface at height 0, starting 100 m behind the car.
constexpr float kRoadWidth = 200;
constexpr float kRoadLength = 3000;
constexpr float kRoadStart = -100;

// Each call makes a new material; to share one between meshes, keep the pointer and pass it on, as
// the walls do with the concrete.
MaterialPtr MakeMaterial(std::string name, Color color)
{
    auto m = std::make_shared<Material>(std::move(name));
    m->SetMainColor(color);
    return m;
}

// The collider and the drawn box get the same size, so what is seen is what is hit. The object has
// no parent, so `center` is a world position.
GameObject* Solid(Scene& scene, std::string name, std::string tag, Vec3 center, Vec3 size, const MaterialPtr& material)
{
    GameObject* o = scene.CreateObject(std::move(name));
    o->tag = std::move(tag);
    o->localPosition = center;
    auto* collider = o->AddComponent<Collider>();
    collider->size = size;
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->mesh.kind = MeshKind::Box;
    renderer->mesh.size = size;
    renderer->materials = {material};
    return o;
}

// A mid-size rear-wheel-drive saloon: the kit's reference car.
VehicleDesign ReferenceDesign()
{
    // Fields not set here keep the kit's defaults, among them wheelHeight, which BuildTestCar
    // reads.
    VehicleDesign d;
    d.mass = 1350;
    d.centerOfMass = {0, 0.45f, 0.1f};
    d.wheelRadius = 0.34f;
    d.wheelWidth = 0.24f;
    d.fuelTankCapacity = 60;
    // 0.05 litres a second at 5000 rpm: a tank lasts about twenty minutes of hard driving.
    d.fuelConsumptionRate = 0.1f;
    return d;
}

// Adds looks without a collider: the car's parts are drawn with this, while one box on the root
// does the colliding.
void Mesh(GameObject& o, MeshKind kind, Vec3 size, const MaterialPtr& material)
{
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh.kind = kind;
    r->mesh.size = size;
    r->materials = {material};
}

// Fills in an object that already exists and hangs everything under it, so the same function
// serves as the prefab's builder and for the car that BuildScene makes itself.
void BuildTestCar(GameObject& root)
{
    Scene& scene = root.GetScene();
    const VehicleDesign design = ReferenceDesign();
    root.tag = "Player";
    root.AddComponent<Rigidbody>()->mass = design.mass;
    auto* body = root.AddComponent<Collider>();
    // The box spans heights 0.3 to 1.3, which leaves the underside clear of the road for the
    // wheels to carry the car. The cabin's roof, at 1.5, sticks out above it.
    body->center = {0, 0.8f, 0};
    body->size = {1.8f, 1.0f, 4.3f};

    GameObject* shell = scene.CreateObject("Body", &root);
    shell->localPosition = {0, 0.72f, 0};
    Mesh(*shell, MeshKind::RoundedBox, {1.8f, 0.6f, 4.3f}, MakeMaterial("BodyMat", {0.75f, 0.08f, 0.06f, 1}));
    GameObject* cabin = scene.CreateObject("Cabin", &root);
    cabin->localPosition = {0, 1.25f, -0.25f};
    Mesh(*cabin, MeshKind::RoundedBox, {1.5f, 0.5f, 2.1f}, MakeMaterial("GlassMat", {0.1f, 0.12f, 0.15f, 1}));

    const MaterialPtr tyre = MakeMaterial("LasticMat", {0.05f, 0.05f, 0.05f, 1});
    const float x = 0.78f, z = 1.3f;
    // Front left, front right, rear left, rear right, with +z forward. The order must match
    // kWheelObjectNames, since the loop pairs the two by index.
    const Vec3 places[4] = {{-x, design.wheelHeight, z}, {x, design.wheelHeight, z}, {-x, design.wheelHeight, -z}, {x, design.wheelHeight, -z}};
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = scene.CreateObject(std::string(kWheelObjectNames[i]), &root);
        wheel->localPosition = places[i];
        // The cylinder stands along its local y: lay it on its side so the axle runs across the car.
        GameObject* mesh = scene.CreateObject("Tyre", wheel);
        // The turn is put on a child, so the wheel object's own axes stay aligned with the car's.
        mesh->localRotation = Quat::Euler(0, 0, 90);
        float diameter = design.wheelRadius * 2;
        Mesh(*mesh, MeshKind::Cylinder, {diameter, design.wheelWidth, diameter}, tyre);
    }

    GameObject* headlights = scene.CreateObject(std::string(kHeadlightsObjectName), &root);
    // Just ahead of the shell, whose nose is at 4.3 / 2 = 2.15.
    headlights->localPosition = {0, 0.7f, 2.2f};
    auto* beam = headlights->AddComponent<Light>();
    beam->type = Light::Type::Spot;
    beam->range = 40;
    headlights->SetActive(false);

    // The controller gets the same design that gave the rigidbody its mass and the tyres their
    // size, so the figures cannot drift apart.
    root.AddComponent<CarController>()->design = design;
    root.AddComponent<DriftCollision>();
}

void BuildScene(Scene& scene)
{
    scene.CreateObject("Directional Light")->AddComponent<Light>()->shadows = true;

    // Boxes are placed by their middle: -100 + 1500 = 1400, which makes the road run from z = -100
    // to 2900.
    const float roadCenter = kRoadStart + kRoadLength * 0.5f;
    // One metre thick and centred at -0.5, so the top face lies at height 0. The walls, 2 m high
    // and centred at 1, stand on it.
    Solid(scene, "Road", "Road", {0, -0.5f, roadCenter}, {kRoadWidth, 1, kRoadLength}, MakeMaterial("Asphalt", {0.2f, 0.2f, 0.22f, 1}));
    const MaterialPtr concrete = MakeMaterial("Concrete", {0.6f, 0.6f, 0.58f, 1});
    const float side = kRoadWidth * 0.5f;
    Solid(scene, "Wall Left", "Wall", {-side, 1, roadCenter}, {1, 2, kRoadLength}, concrete);
    Solid(scene, "Wall Right", "Wall", {side, 1, roadCenter}, {1, 2, kRoadLength}, concrete);
    Solid(scene, "Wall End", "Wall", {0, 1, kRoadStart + kRoadLength}, {kRoadWidth, 2, 1}, concrete);
    Solid(scene, "Wall Start", "Wall", {0, 1, kRoadStart}, {kRoadWidth, 2, 1}, concrete);
    // The blocks alternate sides: x = -60 at z = 300, +60 at 600, -60 at 900 and +60 at 1200. Each
    // is 10 m wide, so the middle of the road stays free between x = -55 and 55.
    for (int i = 0; i < 4; ++i)
        Solid(scene, "Wall Block " + std::to_string(i), "Wall", {i % 2 ? 60.0f : -60.0f, 1, 300.0f + 300.0f * float(i)}, {10, 2, 2},
              concrete);

    GameObject* car = scene.CreateObject(std::string(kTestCarPrefab) + "(Clone)");
    BuildTestCar(*car);

    GameObject* camera = scene.CreateObject("Main Camera");
    camera->localPosition = {0, 3, -7};
    // Half the road's length: the end wall at 2900 is beyond view from the start.
    camera->AddComponent<Camera>()->farClipPlane = 1500;
    camera->AddComponent<ChaseCamera>();

    scene.CreateObject("DriftManager")->AddComponent<DriftManager>();

    // The panel ends at 1260 and 700, a margin of 20 from the right and bottom of the reference
    // canvas.
    GameObject* hud = ui::Panel(scene, "HUD", nullptr, {1040, 560, 220, 140}, ui::kHeader);
    auto* dashboard = hud->AddComponent<DashboardReadings>();
    dashboard->speedText = ui::Text(scene, "SpeedText", hud, {10, 10, 200, 60}, "0", 48);
    dashboard->gearText = ui::Text(scene, "GearText", hud, {10, 70, 90, 50}, "1", 32);
    // The clock's label is not stored in a field as the other two are; it is marked by its object
    // name, so keep the constant here.
    ui::Text(scene, std::string(DashboardReadings::kClockObjectName), hud, {110, 70, 100, 50}, "", 24);
    ui::BuildSaveNotice(scene);
}

} // namespace

void RegisterVehicleTestScene(Engine& engine)
{
    engine.resources.RegisterPrefab(kTestCarPrefab, BuildTestCar);
    engine.Scenes().Register(kBuildIndex, "VehicleTest", BuildScene);
}

} // namespace sg
