#pragma once
// The looks of the computer-driven cars. Traffic wears one of a few roster bodies, with random
// lamps, roofs, hoods and rims made to fit that body; race opponents wear a body generated to
// their own measures. Every mesh is made once and shared by all the cars that wear it; a car adds
// no more objects than its box did.

#include <memory>
#include <string>
#include <vector>

#include "platform/media.h"
#include "scenes/car_models.h"
#include "scenes/car_roster.h"

namespace sg {

class Engine;
class GameObject;

/// One body the traffic wears, and the parts made for it.
struct TrafficBody {
    std::string model;   ///< the roster model it is made from
    Mesh paint;          ///< lower body and roof, in the space of the car's "Body" object
    /// Windows, bumpers, grille, window surrounds and number plates, same space, in one dark
    /// glassy material with one picture, shared by all the traffic: a car draws one mesh fewer.
    Mesh dark;
    MaterialPtr darkMaterial;
    CarBodyShape shape;        ///< the model's measures, for the plates' places
    MaterialPtr plateMaterial; ///< every traffic car's plates, one picture of all the plate texts
    Vec3 frontLamps, rearLamps, roof, hood; ///< where the random parts go, in the car's space
    Vec3 wheels[4];                         ///< FL, FR, RL, RR, in the car's space
    /// The rims are shared by all the bodies, made for one wheel size: a wheel's spawn point is
    /// scaled by this to fit the body's wheels.
    float wheelScale = 1;
    /// Registered part models to draw from, each made for this body.
    std::vector<std::string> frontLampParts, rearLampParts, roofParts, hoodParts, rimParts;
};

/// Where a traffic car's "Body" object (its collider) stands in the car.
inline constexpr Vec3 kTrafficBodyAt{0, 0.8f, 0};

/// Makes the traffic's bodies from the roster and registers every body's part models.
std::shared_ptr<const std::vector<TrafficBody>> RegisterTrafficLooks(Engine& engine);
/// Shows `body` on a traffic car's "Body" object, painted in `paint`.
void DressTrafficBody(GameObject& bodyObject, const TrafficBody& body, const MaterialPtr& paint);

/// How many traffic plates there are; the n-th traffic car the city makes shows plate n (modulo
/// this), so a street's cars, a scripted drive and its replay all show the same plates.
inline constexpr int kTrafficPlates = 64;
/// The text of traffic plate `index`: two digits, a letter and three digits; no two alike.
std::string TrafficPlateText(int index);
/// Number plate `plate` front and rear on a traffic car's "Body" object: a "Plates" child at the
/// nose with a "Plate Rear" child at the tail.
void AddTrafficPlates(GameObject& bodyObject, const TrafficBody& body, int plate);

/// For each style in turn, the roster's next model of that style not yet picked; never the
/// police's model or the hidden slot 0. A style the roster has no more of is skipped.
std::vector<const CarSpec*> PickModels(const std::vector<CarSpec>& roster, const std::vector<BodyStyle>& styles);

/// A race opponent's look, made once per style of the roster model it borrows.
struct RacerLook {
    Mesh paint;                       ///< in the car's space
    Mesh dark;                        ///< windows, trim, bumpers and plates, as a traffic car's
    Mesh frontLamp, rearLamp;         ///< both lamps of an end in one mesh, car space
    Mesh tyre, rimLeft, rimRight;     ///< centred on a wheel
    MaterialPtr darkMaterial, lampMaterial, tailMaterial, tyreMaterial, rimMaterial;
};
/// The look of `model`'s style, generated to the measures of an opponent whose body box is
/// `bodySize` at `bodyCentre` and whose wheels stand `track` apart across and `wheelbase` along;
/// the wheels' design height is the radius + 2 cm, as the roster's.
std::shared_ptr<const RacerLook> MakeRacerLook(const CarSpec& model, Vec3 bodySize, Vec3 bodyCentre, float track, float wheelbase,
                                               float wheelRadius);
/// Dresses an opponent: the look as children of `car` (in the car's space), a tyre and rim on each
/// of its wheel objects, which the vehicle kit turns.
void DressRacer(GameObject& car, const RacerLook& look, const MaterialPtr& paint);

} // namespace sg
