#pragma once
// The car models of the roster, generated from their records as prefabs: body, cabin, wheels,
// lamps, plates and the anchors other components look up, with the model's named materials, the
// property record, the vehicle controller and the root tag "Car".

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/kits/chase_camera.h"
#include "platform/media.h"
#include "scenes/car_roster.h"

namespace sg {

class Engine;
class GameObject;

/// Names of the anchor objects on every car model.
namespace car_anchor {
inline constexpr std::string_view kBody = "Body";
inline constexpr std::string_view kCabin = "Cabin";
inline constexpr std::string_view kInterior = "Interior";
inline constexpr std::string_view kInteriorDetail = "InteriorDetail";
inline constexpr std::string_view kDashboard = "Dashboard";
inline constexpr std::string_view kPlateFront = "PlateFront";
inline constexpr std::string_view kPlateRear = "PlateRear";
inline constexpr std::string_view kExhaust = "Exhaustpos";
inline constexpr std::string_view kSmoke = "Smoke";
inline constexpr std::string_view kUnderLight = "UnderLight";
inline constexpr std::string_view kContentPos = "ContentPos";
inline constexpr std::string_view kSirenRoof = "SirenRoof";
inline constexpr std::string_view kHoodCam = "HoodCam";
inline constexpr std::string_view kGarageCameraPos = "GarageCameraPos";
inline constexpr std::string_view kSeatCameraPos = ChaseCamera::kSeatAnchor;
inline constexpr std::string_view kTrunk = "Trunk";
inline constexpr std::string_view kTrunkHolder = "TrunkN";
inline constexpr std::string_view kTrunkOpen = "TrunkOpen";
inline constexpr std::string_view kTrunkClose = "TrunkClose";
inline constexpr std::string_view kAviz = "Aviz_Part";
inline constexpr std::string_view kHeadLightLeft = "HeadLight (L)";
inline constexpr std::string_view kHeadLightRight = "HeadLight (R)";
} // namespace car_anchor

/// The materials of one car model, shared by every spawned copy of it.
struct CarMaterials {
    MaterialPtr body, ring, glass, glassIn, interior, underglow, frontLight, backLight, trim, tyre, lightWire, dashboard,
        killometer, plate, dashboardBtns, brake;
    /// The cabin's lighter trim (door cards, knee panels, roof lining); not a paint slot.
    MaterialPtr cabin;
    /// The eight paint slots in their fixed roles: trim, rims, window glass, interior, body,
    /// underglow, front lamp glass, rear lamp glass.
    std::array<MaterialPtr, 8> PaintSlots() const
    {
        return {trim, ring, glass, interior, body, underglow, frontLight, backLight};
    }
};

/// The main measures of a car model's generated body, metres, car-local.
struct CarBodyShape {
    float length, width, lower, clearance, beltLine, height, front, rear;
    float cabinHeight, cabinLength, cabinZ;
    float wheelX, wheelZ, wheelY, wheelRadius, wheelWidth;
};
CarBodyShape CarBodyShapeOf(const CarSpec& spec);

/// The one material of every car's headlight pool, see-through and glowing; the day-night cycle
/// shows it only at night (it is in the cycle's night pools and glows).
const MaterialPtr& CarHeadlightPool();

/// Where the inside of the cabin stands, car space: the driver's eyes, the steering wheel's hub
/// (turned by `kSteeringTilt` degrees about x, its top leaning forward so that its face looks up
/// at the driver) and the seats' bases (the left front seat; the right one mirrored). The
/// catalogue mounts its interior parts at the same places.
inline constexpr float kSteeringTilt = 25;
/// The dashboard's middle along the car: its back face is 0.125 m nearer the driver.
inline float CarDashZ(const CarBodyShape& b) { return b.cabinZ + b.cabinLength * 0.42f; }
/// The wheel stands a hand's width behind the dashboard, the eyes an arm's length behind it, far
/// enough back that the windscreen's top edge shows above the road.
inline Vec3 CarSteeringHub(const CarBodyShape& b) { return {-b.width * 0.2f, b.beltLine - 0.02f, CarDashZ(b) - 0.245f}; }
inline Vec3 CarDriverEye(const CarBodyShape& b) { return {-b.width * 0.2f, b.beltLine + b.cabinHeight * 0.66f, CarSteeringHub(b).z - 0.62f}; }
inline Vec3 CarFrontSeat(const CarBodyShape& b) { return {-b.width * 0.2f, b.beltLine - 0.2f, CarDriverEye(b).z - 0.1f}; }
inline Vec3 CarRearSeat(const CarBodyShape& b) { return {0, b.beltLine - 0.2f, b.cabinZ - b.cabinLength * 0.3f}; }

/// What a decorator gets to work with on a freshly built car.
struct CarModelParts {
    const CarSpec& spec;
    const CarMaterials& materials;
    TexturePtr logo;
};

/// Adds components to a car model after its base has been built (paint, customisation, drift).
using CarModelDecorator = std::function<void(GameObject& root, const CarModelParts& parts)>;

/// What the other parts of the game add to every car model, in order: the one list to extend.
std::vector<CarModelDecorator> CarModelDecorators();
/// Registers one prefab per entry of the game's roster (cars.json), named after its model, with
/// the decorators; a model already registered is left as it is, so every scene that spawns cars
/// can ask for them.
void RegisterCarModels(Engine& engine);
/// The same for a given roster and decorators.
void RegisterCarModels(Engine& engine, const std::vector<CarSpec>& roster, std::vector<CarModelDecorator> decorators);

struct CarMeshes;
/// Builds one car model on `root` (the spawned "<name>(Clone)" object) with the model's meshes.
void BuildCarModel(GameObject& root, const CarSpec& spec, const CarMaterials& materials, const TexturePtr& logo, const CarMeshes& meshes);
/// The same, making the meshes first.
void BuildCarModel(GameObject& root, const CarSpec& spec, const CarMaterials& materials, const TexturePtr& logo);
/// The materials of a model, named "<model name>_<role>".
CarMaterials MakeCarMaterials(const CarSpec& spec);
/// The brand logo picture of a model.
TexturePtr MakeCarLogo(const CarSpec& spec);

} // namespace sg
