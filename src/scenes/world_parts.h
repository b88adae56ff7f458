#pragma once
// Builders of the world's activities, each reading its part of assets/world.json: the gas
// stations, road-side services and pickups; the parking, drift and race modes; day, night and
// weather. The city builder calls them and hands over the lots (blocks without a building).

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/media.h"

namespace sg {

class Engine;
class GameObject;
class Scene;
class Wallet;
struct CarModelParts;
namespace json {
class Value;
}

/// A block of the city grid given over to an activity instead of a building.
struct Lot {
    std::string kind; ///< "gas", "repair", "carwash", "tuning", "pneumatic", "parking"
    int bx = 0, bz = 0;
    Vec3 centre;       ///< world position of the block's centre, on the ground
    float size = 40;   ///< side of the usable square, metres
};

/// What the city builder knows of the grid.
struct CityGrid {
    int blocks = 8;
    float blockSize = 60;
    float roadWidth = 12;
    float HalfSpan() const { return float(blocks) * blockSize / 2; }
    /// World position of a block's centre.
    Vec3 BlockCentre(int bx, int bz) const
    {
        return {-HalfSpan() + (float(bx) + 0.5f) * blockSize, 0, -HalfSpan() + (float(bz) + 0.5f) * blockSize};
    }
};

/// The lots of world.json ("lots": {"gas": [[bx, bz], ...], ...}); blocks outside the grid are left out.
std::vector<Lot> ReadLots(const json::Value* root, const CityGrid& grid);

/// A plain material of one colour, as the city's generated props use.
MaterialPtr Paint(std::string name, Color color);

/// The world's map icons are placed through this: a 16 px icon at a world position.
GameObject* MapIcon(Scene& scene, const std::string& name, float x, float z, const TexturePtr& picture);

/// Gas stations, road-side service points with their panels, the rewarded-advert services and the
/// pickups.
void BuildServices(Scene& scene, GameObject* hud, const json::Value* root, const std::vector<Lot>& lots, Wallet* wallet);
/// A marker on the road: a flat disc with a trigger, shown on the map.
GameObject* RoadMarker(Scene& scene, const std::string& name, Vec3 at, float yaw, const MaterialPtr& paint, Vec3 zone);

/// The drift missions: their offer marker, the offer, running and result panels.
void BuildDriftMissions(Scene& scene, GameObject* hud, const json::Value* root, Wallet* wallet);

/// The parking levels on the "parking" lots: start markers, courses with bays, cones and parked
/// cars, the level panels and star rewards.
void BuildParking(Scene& scene, GameObject* hud, const json::Value* root, const std::vector<Lot>& lots, Wallet* wallet);

/// The ring road outside the city wall that the races use, with its walls.
void BuildRing(Scene& scene, const json::Value* root);
/// The street races: start zones, the race manager, its panels and the countdown display.
void BuildRaces(Scene& scene, GameObject* hud, const json::Value* root);
/// The race course prefabs of world.json ("races"), each with its opponents, lights and gates.
void RegisterRacePrefabs(Engine& engine);

/// Day, night and weather: the six presets' skies, lights, reflections, grades and city
/// textures, street lamps, rain and snow, the screen rain drops, the sea beyond the ring, the
/// physics rate, the dashboard clock; under `hud` the screen's part of it.
void BuildEnvironment(Scene& scene, GameObject* hud, const json::Value* root);

/// On every car model: the boost and nitrous needles on its dashboard, and the flashing
/// headlights (switched off until the driving screen's toggle) on a model that has them.
void AddGaugesAndFlasher(GameObject& root, const CarModelParts& parts);

/// The prefabs the services spawn: "Money", "Diamond", "TimerTest".
void RegisterServicePrefabs(Engine& engine);

} // namespace sg
