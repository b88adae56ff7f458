#pragma once
// The generated look of a car model: a body lofted from the model's profile curves (side
// silhouette, plan width, roof line, wheel arches), a glass cabin with its pillars, wheels with
// tyre, spokes and brake disc, lamps, bumpers and grille. Made once per model and shared by every
// spawned copy; each mesh is in the space of the object that shows it (see BuildCarModel).

#include "platform/media.h"
#include "scenes/car_models.h"

namespace sg {

class GameObject;

struct CarMeshes {
    Mesh body;               ///< the lower body, in the "Body" object's space
    MeshDataPtr bodyFar;     ///< the same with about half the sections, for a car seen from afar
    MeshDataPtr bodyFarthest; ///< a sixth of the sections, for a car a few pixels long
    Mesh roof;               ///< roof panel and pillars, car space
    Mesh glass, glassInside; ///< windows seen from outside and from inside, in the "Cabin" object's space
    Mesh trim;               ///< window surrounds, belt strip, grille and roof rails, car space
    Mesh bumperFront, bumperRear; ///< in their own objects' space
    Mesh frontLamp, rearLamp;     ///< one lamp, centred on its object
    Mesh tyre, rimLeft, rimRight, brakeDisc; ///< centred on the wheel, axle along x
    Mesh plate, exhaust, trunkLid;
    Mesh well;       ///< the cabin's floor and walls under the opened top of the body, car space
    Mesh roofInside; ///< the roof and pillars seen from inside, car space
    Mesh interior;   ///< the low-detail seats, car space
    /// The detailed interior, car space: seats with bolsters and headrests, the door cards' inserts
    /// and the console's armrest (in the interior paint), the binnacle and upper trim (dashboard
    /// paint), the door cards, knee panels and console sides (lighter cabin trim), and the dark bits
    /// (vents, speakers, steering column, gear lever, pedals).
    Mesh seatsDetailed, cabinPanels, cabinTrim, cabinDark;
    Mesh lightWire;          ///< a thin strip along the top of each front door card, car space
    Mesh dashboard;          ///< in the "Dashboard" object's space, which stands at `dashboardAt`
    Mesh gaugeFace;          ///< the gauge picture's quad, in the "Killometer" object's space
    Vec3 dashboardAt;        ///< car space
    Vec3 gaugeFaceAt;        ///< in the "Dashboard" object's space
    /// The light the headlights throw on the road ahead, in the "Headlights" object's space.
    Mesh headlightPool;
    Vec3 frontLampAt[2], rearLampAt[2]; ///< lamp places, car space, left then right
    Vec3 frontLampSize, rearLampSize;
    Vec3 roofCentre, roofSize;          ///< the flat of the roof panel, car space
    float hoodBack = 0;                 ///< where the hood meets the windscreen, car space
    Vec3 cabinCentre;                   ///< where the "Cabin" object stands
    Vec3 trunkAt;                       ///< where the trunk lid sits closed
    int vertices = 0;                   ///< all of them, for the budget
};

CarMeshes BuildCarMeshes(const CarSpec& spec);

/// A model's tyre and rims; `spokes` 5, 6 or 8; `sides` steps round the tyre (16 on the player's
/// car). Each has a coarse version from `kFarBodyDistance`.
struct CarWheelMeshes {
    Mesh tyre, rimLeft, rimRight;
};
CarWheelMeshes BuildWheelMeshes(const CarSpec& spec, int spokes, int sides);
/// The top of a model's lower body (hood, belt line, deck or bed floor) at `z` along the car, car space.
float CarBodyTopAt(const CarSpec& spec, float z);

/// From this far away (metres, at the high quality level) a car in the street (traffic,
/// opponents, the police) shows its coarse body.
constexpr float kFarBodyDistance = 35;
/// From this far a car in the street shows its coarsest body and no trim.
constexpr float kFarthestBodyDistance = 70;

/// The materials of a car's look without the paint slots: for traffic and opponents.
struct CarLookPaints {
    MaterialPtr body, glass, trim, tyre, rim, frontLamp, rearLamp;
};
/// The generated look alone (body, cabin, lamps and, when asked, wheels that do not turn) as
/// children of `parent`, in the car's space; no anchors, colliders or components.
void AddCarLook(GameObject& parent, const CarSpec& spec, const CarMeshes& meshes, const CarLookPaints& paints, bool wheels);

} // namespace sg
