/*
 * Builds the catalogue of parts that can be fitted to a car and turns it into prefabs and mount
 * points. One static table of slots is built on first use; a slot holds its labels, its variants
 * and a function that places its mounts on a given body shape. RegisterCarParts makes a prefab per
 * variant, whose builder assembles the shapes, a price record and an optional special component
 * when a part is spawned. DecorateCarParts reads the same table to place the mounts on a car and
 * hands the variants' names to the slot components, so prefab names are the link between both
 * sides.
 */
#include "scenes/car_parts.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "customise/body_vinyl.h"
#include "customise/exhaust_pos.h"
#include "customise/get_clr.h"
#include "customise/get_clr_t.h"
#include "customise/killometr.h"
#include "customise/plak.h"
#include "customise/random_colors.h"
#include "customise/trunk.h"
#include "customise/under_light.h"
#include "garage/buy_item.h"
#include "garage/car_item_prefs.h"
#include "garage/change_spawn_pos.h"
#include "platform/mirroring.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace sg {
namespace {

/// What a shape of a part is made of: one of the car's shared materials (painted with the car)
/// or one of the catalogue's own.
/// BodyLate is the body paint taken a second after the part appears (`GetClrT`): for parts on the
/// trunk lid, which the car sets in place after its start.
enum class Skin { Body, BodyLate, Ring, Tyre, LWire, FrontGlass, BackGlass, Trim, Chrome, Red, Blue, Amber, Plate, Black, Cream };

// One primitive of a part, in the space of its mount. The helpers B, R, C and S and the catalogue
// fill it by position, so the order of the fields must not change.
struct Shape {
    MeshKind kind;
    Vec3 position;
    // Metres, except that on a width-scaled mount x is a fraction of the car's width: 0.9 on a car
    // 1.8 m wide becomes 1.62 m.
    Vec3 size;
    Skin skin;
    // Degrees about x, y and z; it stands last so that unturned shapes can leave it out.
    Vec3 euler{};
};

/// What a variant brings besides its shapes.
enum class Extra { None, Exhaust, Plate, Vinyl, WindowVinyl, ClearWindows, Underglow, NoUnderglow, Gauges, Trunk, Ornament };

// One choice within a slot. Entries are written by position, so a new field belongs at the end
// with a default.
struct Variant {
    // Also the prefab's name. It has to be unique across the whole catalogue, because registration
    // skips a name that already exists.
    std::string name;
    // Counted in gems when `gem` is set: 6 with true is six gems, 2400 with false is the ordinary
    // currency.
    int price = 0;
    bool gem = false;
    std::vector<Shape> shapes;
    Extra extra = Extra::None;
    // Plates use it as the index of their look as well, and with Extra::None a value above 0
    // selects an emoji face.
    int picture = 0; ///< vinyl, underglow or gauge picture
};

/// A mount point on the car: its name and place; parts are built for a car one unit wide where
/// `widthScaled`, and the mount's scale stretches them to the car.
struct Mount {
    // Other code finds the mount by this name, and the first mount's name becomes the slot's
    // anchor, so it must not depend on the body shape.
    std::string name;
    Vec3 position;
    Vec3 euler{};
    bool widthScaled = false;
    std::string parent; ///< a child of this object of the car (a wheel, the trunk lid) when set
};

// The mounts are a function because their places follow the body of the car. It is also called
// with an all-zero shape to read the anchor's name, so it must return at least one mount for any
// shape.
struct SlotDef {
    CatalogueSlotInfo info;
    std::vector<Variant> variants;
    std::function<std::vector<Mount>(const CarBodyShape&)> mounts;
};

// Makes a new material at each call; callers keep the result in a static so that parts share it. A
// metallic of 0 leaves the material's own default untouched.
MaterialPtr Own(const char* name, Color c, float metallic = 0)
{
    auto m = std::make_shared<Material>(name);
    m->SetMainColor(c);
    if (metallic > 0) m->SetFloat("_Metallic", metallic);
    return m;
}

// The map is built on the first call and hands out the same material for a skin from then on, so
// changing one changes it on the parts that still use it. A Skin without an entry makes `at`
// throw: extend the map together with the enum.
MaterialPtr SkinMaterial(Skin skin)
{
    static const std::map<Skin, MaterialPtr> kOwn = {
        {Skin::Trim, Own("Part_Trim", {0.07f, 0.07f, 0.08f, 1})},   {Skin::Chrome, Own("Part_Chrome", {0.85f, 0.86f, 0.9f, 1}, 0.9f)},
        {Skin::Red, Own("Part_Red", {0.95f, 0.1f, 0.08f, 1})},     {Skin::Blue, Own("Part_Blue", {0.1f, 0.3f, 1.0f, 1})},
        {Skin::Amber, Own("Part_Amber", {1.0f, 0.6f, 0.05f, 1})},  {Skin::Plate, Own("Part_Plate", {0.96f, 0.96f, 0.93f, 1})},
        {Skin::Black, Own("Part_Black", {0.02f, 0.02f, 0.02f, 1})}, {Skin::Cream, Own("Part_Cream", {0.92f, 0.85f, 0.68f, 1})},
        // Painted with the car: replaced by the car's own material when the part appears.
        {Skin::Body, Own("Part_Body", {0.7f, 0.7f, 0.7f, 1})},     {Skin::BodyLate, Own("Part_Body", {0.7f, 0.7f, 0.7f, 1})},
        {Skin::Ring, Own("Part_Ring", {0.3f, 0.3f, 0.3f, 1})},
        {Skin::Tyre, Own("Part_Tyre", {0.05f, 0.05f, 0.05f, 1})},  {Skin::LWire, Own("Part_LWire", {0.2f, 0.6f, 1.0f, 1})},
        {Skin::FrontGlass, Own("Part_FrontGlass", {0.95f, 0.95f, 0.9f, 1})},
        {Skin::BackGlass, Own("Part_BackGlass", {0.8f, 0.05f, 0.05f, 1})},
    };
    return kOwn.at(skin);
}

// Marks a shape for repainting with the car's own material. The catalogue's own skins fall through
// to the default and get no component, so they keep the shared material from SkinMaterial.
void AddCarMaterial(GameObject& o, Skin skin)
{
    GetClr* c = nullptr;
    // Adds the GetClr only when a case asks for it, so that neither BodyLate nor the catalogue's
    // own skins end up with an idle one.
    auto get = [&] { return c ? c : (c = o.AddComponent<GetClr>()); };
    switch (skin) {
    case Skin::Body: get()->Body = true; break;
    case Skin::BodyLate: o.AddComponent<GetClrT>(); break;
    case Skin::Ring: get()->Ring = true; break;
    case Skin::Tyre: get()->Lastic = true; break;
    case Skin::LWire: get()->Lwire = true; break;
    case Skin::FrontGlass: get()->FrontLightGlass = true; break;
    case Skin::BackGlass: get()->BackLightGlass = true; break;
    default: break;
    }
}

// ---------------------------------------------------------------- generated pictures

TexturePtr Picture(std::string name, int size, const std::function<Color(float u, float v)>& paint)
{
    // The painter is sampled at pixel centres: with 64 pixels u runs from 0.5/64 = 0.008 to
    // 63.5/64 = 0.992, so it is not called with exactly 0 or 1.
    auto t = std::make_shared<Texture>(std::move(name), size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, paint((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size)));
    return t;
}

/// Body vinyls: clear, racing stripes, flames, checker, camouflage.
TexturePtr VinylPicture(int index)
{
    // Clear pixels have no paint of the vinyl on them. Index 0 and unknown indices give the fully
    // clear picture, which needs only 4 by 4 pixels.
    switch (index) {
    // Two bands 0.08 wide, u from 0.39 to 0.47 and from 0.53 to 0.61, which leaves a gap of 0.06
    // along the middle.
    case 1: return Picture("VinylStripes", 64, [](float u, float) {
        return std::abs(u - 0.43f) < 0.04f || std::abs(u - 0.57f) < 0.04f ? Color{1, 1, 1, 1} : Color::Clear(); });
    case 2: return Picture("VinylFlames", 64, [](float u, float v) {
        // The wave's height shrinks with (1 - u), so the edge swings widely near u = 0 and settles
        // to a flat 0.55 at u = 1.
        const float edge = 0.55f + 0.15f * std::sin(u * 40) * (1 - u);
        // Green falls as v grows, from 0.55 at v = 0.6 to 0.35 at v = 1, which turns the flame
        // from orange towards red away from its edge.
        return v > edge ? Color{1.0f, 0.35f + 0.5f * (1 - v), 0.05f, 1} : Color::Clear(); });
    case 3: return Picture("VinylChecker", 64, [](float u, float v) {
        // An 8 by 8 board: u = 0.3, v = 0.1 gives cell 2 + 0, even and dark; u = 0.4 gives 3 + 0,
        // odd and clear.
        return (int(u * 8) + int(v * 8)) % 2 == 0 ? Color{0.05f, 0.05f, 0.05f, 0.9f} : Color::Clear(); });
    case 4: return Picture("VinylCamo", 64, [](float u, float v) {
        // Two waves of different pitch add up to a value within -1.5 and 1.5. High values become
        // green patches, low ones tan, and the stretch between -0.45 and 0.35 stays clear.
        const float n = std::sin(u * 13) * std::cos(v * 11) + std::sin(u * 29 + v * 17) * 0.5f;
        return n > 0.35f ? Color{0.25f, 0.33f, 0.18f, 1} : n < -0.45f ? Color{0.45f, 0.4f, 0.28f, 1} : Color::Clear(); });
    default: return Picture("VinylNone", 4, [](float, float) { return Color::Clear(); });
    }
}

TexturePtr WindowVinylPicture()
{
    // The first quarter of v, 16 of the 64 rows, is a nearly opaque dark band; the rest is a faint
    // white film that can still be seen through.
    return Picture("WindowVinylBand", 64, [](float, float v) { return v < 0.25f ? Color{0.1f, 0.1f, 0.12f, 0.9f} : Color{1, 1, 1, 0.15f}; });
}

TexturePtr UnderglowPicture(int index)
{
    // Only index 2 selects the dots; other values give the neon glow.
    if (index == 2)
        return Picture("UnderglowDots", 64, [](float u, float v) {
            // The fractional part repeats one cell eight times each way, measured from the cell's
            // middle. The limit 0.1 is a squared radius, so a dot reaches 0.32 of a cell, about
            // 2.5 of its 8 pixels.
            const float du = std::fmod(u * 8, 1.0f) - 0.5f, dv = std::fmod(v * 8, 1.0f) - 0.5f;
            return du * du + dv * dv < 0.1f ? Color::White() : Color{0.2f, 0.2f, 0.2f, 1};
        });
    return Picture("UnderglowNeon", 64, [](float u, float v) {
        const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
        // Opacity is full up to r = 0.1 and then fades: 0.2 at the middle of a side (r = 0.5) and
        // 0 in the corners (r = 0.71), where the clamp stops it from going negative.
        return Color{1, 1, 1, Clamp01(1.2f - r * 2)};
    });
}

/// A gauge face of a fitted cluster: dials in the variant's colour, brighter when lit.
TexturePtr GaugePicture(int index, bool lit)
{
    // Index 1 is the red sport face, anything else the cyan digital one; the name below follows
    // the same test.
    const Color tint = index == 1 ? Color{1.0f, 0.2f, 0.15f, 1} : Color{0.2f, 0.9f, 1.0f, 1};
    return Picture(std::string(index == 1 ? "SportGauges" : "DigitalGauges") + (lit ? "On" : "Off"), 64, [=](float u, float v) {
        // Doubling u and keeping the fraction draws the same dial twice side by side. Since dx
        // covers half the picture and dy its whole height, the dials are half as wide as they are
        // tall on the square texture.
        const float dx = std::fmod(u * 2, 1.0f) - 0.5f, dy = v - 0.5f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float k = lit ? 1.0f : 0.35f;
        // The coloured ring lies between radius 0.42 and 0.48. Unlit, the tint is multiplied by
        // 0.35, so the sport red drops from 1.0 to 0.35.
        if (r > 0.42f && r < 0.48f) return Color{tint.r * k, tint.g * k, tint.b * k, 1};
        if (r < 0.42f) return Color{0.03f + 0.05f * k, 0.03f + 0.05f * k, 0.04f + 0.06f * k, 1};
        return Color{0.02f, 0.02f, 0.02f, 1};
    });
}

TexturePtr EmojiPicture(int index)
{
    // Index 1 is yellow, 2 pink and the rest light blue.
    const Color c = index == 1 ? Color{1.0f, 0.85f, 0.1f, 1} : index == 2 ? Color{1.0f, 0.3f, 0.5f, 1} : Color{0.3f, 0.8f, 1.0f, 1};
    return Picture("Emoji" + std::to_string(index), 32, [=](float u, float v) {
        const float dx = u - 0.5f, dy = v - 0.5f;
        // A squared radius of 0.24 is 0.49, so the disc almost touches the picture's sides and the
        // corners stay clear.
        if (dx * dx + dy * dy > 0.24f) return Color::Clear();
        // Two round eyes of radius 0.077 (the root of 0.006), at equal distances left and right of
        // the middle.
        const bool eye = ((u - 0.35f) * (u - 0.35f) + (v - 0.38f) * (v - 0.38f) < 0.006f) ||
                         ((u - 0.65f) * (u - 0.65f) + (v - 0.38f) * (v - 0.38f) < 0.006f);
        const bool mouth = v > 0.6f && v < 0.68f && std::abs(dx) < 0.2f;
        return eye || mouth ? Color{0.1f, 0.1f, 0.1f, 1} : c;
    });
}

// ---------------------------------------------------------------- the catalogue

Shape B(Vec3 p, Vec3 s, Skin k, Vec3 e = {}) { return {MeshKind::Box, p, s, k, e}; }
Shape R(Vec3 p, Vec3 s, Skin k, Vec3 e = {}) { return {MeshKind::RoundedBox, p, s, k, e}; }
// A cylinder's length is its y size, with x and z as diameters. Turning it by {90, 0, 0} points it
// along the car, by {0, 0, 90} across it.
Shape C(Vec3 p, Vec3 s, Skin k, Vec3 e = {}) { return {MeshKind::Cylinder, p, s, k, e}; }
// The sphere's `d` is the diameter, not the radius.
Shape S(Vec3 p, float d, Skin k) { return {MeshKind::Sphere, p, {d, d, d}, k, {}}; }

// The free entry for leaving a slot as the car came: Stock("Spoiler") is "Spoiler_Stock". It has
// no shapes but still gets a prefab with a price record, so it can be chosen like any other
// variant.
Variant Stock(std::string name) { return {std::move(name) + "_Stock", 0, false, {}}; }

/// A steering wheel in the mount's x-y plane, facing -z: a rim of `radius` metres and `grip`
/// thickness in sixteen pieces, spokes from the hub at the given angles (degrees, 0 = to the
/// right) and a hub.
std::vector<Shape> SteeringWheel(float radius, float grip, std::initializer_list<float> spokes, Skin rim, Skin spoke, Skin hub)
{
    constexpr float kPi = 3.14159265358979f;
    constexpr int kPieces = 16;
    std::vector<Shape> shapes;
    // An even share of the circumference, made a tenth longer so that neighbours overlap and no
    // gaps open at the joints: with a radius of 0.16 the share is 0.063 m and the piece 0.069 m.
    const float piece = 2 * kPi * radius / kPieces * 1.1f;
    for (int i = 0; i < kPieces; ++i) {
        const float a = 2 * kPi * float(i) / kPieces;
        // A piece is long in x, so it is turned 90 degrees past its own angle to lie along the
        // rim. The first piece sits at the far right, a = 0, and stands upright.
        shapes.push_back(R({radius * std::cos(a), radius * std::sin(a), 0}, {piece, grip, grip}, rim, {0, 0, a * 180 / kPi + 90}));
    }
    const float hubRadius = radius * 0.3f;
    for (float degrees : spokes) {
        const float a = degrees * kPi / 180;
        // The spoke is a box centred between hub and rim. For a radius of 0.16 the hub radius is
        // 0.048, so a box 0.112 long centred at 0.104 spans exactly from 0.048 to 0.16.
        const float mid = (radius + hubRadius) * 0.5f;
        shapes.push_back(B({mid * std::cos(a), mid * std::sin(a), 0.005f}, {radius - hubRadius, grip * 0.7f, grip * 0.45f}, spoke, {0, 0, degrees}));
    }
    // The quarter turn about x makes the round face look along z. Since the wheel faces -z, the
    // small negative offset brings the hub towards the driver while the spokes sit slightly behind
    // the rim's plane.
    shapes.push_back(C({0, 0, -0.005f}, {hubRadius * 2, 0.045f, hubRadius * 2}, hub, {90, 0, 0}));
    return shapes;
}

// Takes the list by value, so the caller's own list is not changed by the additions.
std::vector<Shape> With(std::vector<Shape> shapes, std::initializer_list<Shape> more)
{
    shapes.insert(shapes.end(), more);
    return shapes;
}

std::vector<Mount> One(std::string name, Vec3 p, bool wide = false, Vec3 e = {}) { return {{std::move(name), p, e, wide}}; }
// Expects the right-hand place with a positive x and mirrors it for the left. The turn is passed
// unchanged to both sides. The left mount comes first and so becomes the slot's anchor.
std::vector<Mount> Pair(const std::string& name, Vec3 p, Vec3 e = {})
{
    return {{name + " L", {-p.x, p.y, p.z}, e}, {name + " R", {p.x, p.y, p.z}, e}};
}

// The order of the slots here is the order in CatalogueSlots and of the slot objects on the car.
// The first variant of each slot is free and stands for the car's standard state.
std::vector<SlotDef> BuildCatalogue()
{
    using M = std::vector<Mount>;
    std::vector<SlotDef> c;
    // Derives the identifiers from `kind`: "Spoiler" gives "SpoilerScript" and "SpoilerPart". An
    // empty `button` marks a slot without a floating button.
    auto slot = [&](const char* kind, const char* caption, const char* button, bool interior, bool position, std::vector<Variant> v,
                    std::function<M(const CarBodyShape&)> mounts) {
        CatalogueSlotInfo info;
        info.controller = std::string(kind) + "Script";
        info.slot = std::string(kind) + "Part";
        info.caption = caption;
        info.button = button;
        info.interior = interior;
        // True for slots whose part can be moved between several mounts; it decides which
        // component DecorateCarParts adds.
        info.position = position;
        // The floating button stands at the slot's first mount point; its name is the same on every car.
        info.anchor = mounts(CarBodyShape{}).front().name;
        // The mount function is moved here, so the call that reads the anchor's name has to come
        // before this line.
        c.push_back({info, std::move(v), std::move(mounts)});
    };
    // Exterior, with a fitting flag and a floating button.
    slot("Spoiler", "Spoiler", "SpoilerBtn", false, false,
         {Stock("Spoiler"), {"Spoiler_Lip", 900, false, {B({0, 0.02f, 0}, {0.9f, 0.03f, 0.12f}, Skin::BodyLate)}},
          {"Spoiler_Wing", 2400, false,
           {B({-0.32f, 0.1f, 0}, {0.03f, 0.2f, 0.05f}, Skin::Trim), B({0.32f, 0.1f, 0}, {0.03f, 0.2f, 0.05f}, Skin::Trim),
            B({0, 0.21f, -0.02f}, {1.0f, 0.025f, 0.22f}, Skin::BodyLate, {-8, 0, 0})}},
          {"Spoiler_GT", 6, true,
           {B({-0.3f, 0.18f, 0}, {0.03f, 0.36f, 0.06f}, Skin::Chrome), B({0.3f, 0.18f, 0}, {0.03f, 0.36f, 0.06f}, Skin::Chrome),
            B({0, 0.37f, -0.03f}, {1.05f, 0.03f, 0.3f}, Skin::Trim, {-12, 0, 0}),
            B({-0.52f, 0.33f, -0.03f}, {0.02f, 0.12f, 0.3f}, Skin::Trim), B({0.52f, 0.33f, -0.03f}, {0.02f, 0.12f, 0.3f}, Skin::Trim)}}},
         [](const CarBodyShape& b) { return One("SpoilerMount", {0, b.beltLine, b.rear + 0.12f}, true); });
    // On this width-scaled mount a lamp at x = 0.3 stands 0.54 m from the middle of a 1.8 m wide
    // car, and its 0.1 m disc is stretched into an oval 0.18 m wide.
    slot("Fl", "Front lamps", "FlBtn", false, false,
         {Stock("FrontLamps"), {"FrontLamps_Fog", 700, false, {C({-0.3f, 0, 0}, {0.1f, 0.04f, 0.1f}, Skin::FrontGlass, {90, 0, 0}),
                                                                 C({0.3f, 0, 0}, {0.1f, 0.04f, 0.1f}, Skin::FrontGlass, {90, 0, 0})}},
          {"FrontLamps_Bar", 1500, false, {B({0, 0, 0}, {0.8f, 0.04f, 0.03f}, Skin::FrontGlass)}}},
         [](const CarBodyShape& b) { return One("FrontLampMount", {0, b.clearance + b.lower * 0.28f, b.front + 0.05f}, true); });
    // z grows towards the front, so taking 0.04 from the rear end moves the lamps outwards, clear
    // of the body's back face.
    slot("Bl", "Tail lamps", "BlBtn", false, false,
         {Stock("TailLamps"), {"TailLamps_Strip", 800, false, {B({0, 0, 0}, {0.85f, 0.03f, 0.02f}, Skin::BackGlass)}},
          {"TailLamps_Round", 1300, false, {C({-0.25f, 0, 0}, {0.09f, 0.03f, 0.09f}, Skin::BackGlass, {90, 0, 0}),
                                            C({0.25f, 0, 0}, {0.09f, 0.03f, 0.09f}, Skin::BackGlass, {90, 0, 0})}}},
         [](const CarBodyShape& b) { return One("TailLampMount", {0, b.clearance + b.lower * 0.85f, b.rear - 0.04f}, true); });
    // A width of 1.02 on the scaled mount makes the bumper 2 % wider than the car, so its ends
    // cover the body's corners instead of lying flush in the same plane.
    slot("Fb", "Front bumper", "FbBtn", false, false,
         {Stock("FrontBumper"), {"FrontBumper_Splitter", 1100, false, {B({0, 0, 0.04f}, {1.02f, 0.025f, 0.14f}, Skin::Trim)}},
          {"FrontBumper_Sport", 2200, false, {R({0, 0.05f, 0.03f}, {1.02f, 0.14f, 0.12f}, Skin::Body),
                                             B({0, -0.02f, 0.09f}, {0.9f, 0.02f, 0.06f}, Skin::Trim)}}},
         [](const CarBodyShape& b) { return One("FrontBumperMount", {0, b.clearance + 0.02f, b.front}, true); });
    slot("Bb", "Rear bumper", "BbBtn", false, false,
         {Stock("RearBumper"), {"RearBumper_Diffuser", 1200, false,
                                {B({0, 0, -0.04f}, {0.9f, 0.03f, 0.14f}, Skin::Trim), B({-0.2f, 0.03f, -0.06f}, {0.02f, 0.06f, 0.12f}, Skin::Trim),
                                 B({0.2f, 0.03f, -0.06f}, {0.02f, 0.06f, 0.12f}, Skin::Trim)}},
          {"RearBumper_Sport", 2100, false, {R({0, 0.05f, -0.03f}, {1.02f, 0.14f, 0.12f}, Skin::Body)}}},
         [](const CarBodyShape& b) { return One("RearBumperMount", {0, b.clearance + 0.02f, b.rear}, true); });
    // The mounts are not width-scaled: a skirt keeps its 2.4 m length and 0.05 m thickness on any
    // car, and only its distance from the middle follows the body.
    slot("Side", "Side skirts", "SideBtn", false, false,
         {Stock("Side"), {"Side_Skirt", 1400, false, {B({0, 0, 0}, {0.05f, 0.07f, 2.4f}, Skin::Body)}},
          {"Side_Step", 1700, false, {B({0, 0, 0}, {0.12f, 0.03f, 1.8f}, Skin::Chrome)}}},
         [](const CarBodyShape& b) { return Pair("SideMount", {b.width * 0.5f + 0.01f, b.clearance + 0.03f, 0}); });
    // The scoop ends 0.225 m ahead of its mount and the black opening reaches 0.23 m, so the
    // opening shows 5 mm in front of the painted shell.
    slot("Hood", "Hood", "HoodBtn", false, false,
         {Stock("Hood"), {"Hood_Scoop", 1600, false, {R({0, 0.04f, 0}, {0.3f, 0.08f, 0.45f}, Skin::Body), B({0, 0.05f, 0.22f}, {0.24f, 0.05f, 0.02f}, Skin::Black)}},
          {"Hood_Vents", 1200, false, {B({-0.25f, 0.01f, 0}, {0.18f, 0.02f, 0.3f}, Skin::Black), B({0.25f, 0.01f, 0}, {0.18f, 0.02f, 0.3f}, Skin::Black)}},
          {"Hood_Carbon", 4, true, {B({0, 0.005f, 0}, {0.9f, 0.01f, 0.9f}, Skin::Trim)}}},
         [](const CarBodyShape& b) { return One("HoodMount", {0, b.beltLine, b.front * 0.6f}, true); });
    // The rails' tops are at 0.06 m and the cross bars' undersides as well, so the bars rest on
    // the rails. Moving one pair in height means moving the other.
    slot("Roof", "Roof", "RoofBtn", false, false,
         {Stock("Roof"), {"Roof_Rack", 900, false, {B({-0.35f, 0.04f, 0}, {0.03f, 0.04f, 1.2f}, Skin::Chrome), B({0.35f, 0.04f, 0}, {0.03f, 0.04f, 1.2f}, Skin::Chrome),
                                                     B({0, 0.07f, 0.3f}, {0.72f, 0.02f, 0.03f}, Skin::Chrome), B({0, 0.07f, -0.3f}, {0.72f, 0.02f, 0.03f}, Skin::Chrome)}},
          {"Roof_Box", 1500, false, {R({0, 0.12f, 0}, {0.6f, 0.18f, 1.0f}, Skin::Black)}},
          {"Roof_Scoop", 1100, false, {R({0, 0.05f, 0.2f}, {0.25f, 0.1f, 0.35f}, Skin::Body)}}},
         [](const CarBodyShape& b) { return One("RoofMount", {0, b.beltLine + b.cabinHeight + 0.04f, b.cabinZ}, true); });
    // This slot's free variant has a pipe of its own in place of an empty entry. In the big pipe
    // the black core ends 1 cm further back than the chrome, -0.16 against -0.15, and reads as the
    // dark opening. BuildVariant refers to the mount by its name.
    slot("Exhaust", "Exhaust", "ExhaustBtn", false, false,
         {{"Exhaust_Single", 0, false, {C({0, 0, 0}, {0.09f, 0.22f, 0.09f}, Skin::Chrome, {90, 0, 0})}, Extra::Exhaust},
          {"Exhaust_Twin", 900, false, {C({-0.07f, 0, 0}, {0.08f, 0.22f, 0.08f}, Skin::Chrome, {90, 0, 0}),
                                        C({0.07f, 0, 0}, {0.08f, 0.22f, 0.08f}, Skin::Chrome, {90, 0, 0})}, Extra::Exhaust},
          {"Exhaust_Big", 1400, false, {C({0, 0, -0.02f}, {0.16f, 0.26f, 0.16f}, Skin::Chrome, {90, 0, 0}),
                                        C({0, 0, -0.03f}, {0.12f, 0.26f, 0.12f}, Skin::Black, {90, 0, 0})}, Extra::Exhaust}},
         [](const CarBodyShape& b) { return One("ExhaustMount", {b.width * 0.3f, b.clearance + 0.05f, b.rear - 0.05f}); });
    // Without width scaling the bar stays 0.75 m wide on a narrow car and a broad one alike.
    slot("Plight", "Police lights", "PlightBtn", false, false,
         {Stock("PoliceLights"), {"PoliceLights_Bar", 3, true, {B({-0.2f, 0.05f, 0}, {0.35f, 0.08f, 0.18f}, Skin::Red), B({0.2f, 0.05f, 0}, {0.35f, 0.08f, 0.18f}, Skin::Blue)}}},
         [](const CarBodyShape& b) { return One("PoliceLightMount", {0, b.beltLine + b.cabinHeight + 0.05f, b.cabinZ + 0.1f}); });
    slot("Rahnama", "Turn signals", "RahnamaBtn", false, false,
         {Stock("TurnSignals"), {"TurnSignals_Amber", 500, false, {B({0, 0, 0}, {0.02f, 0.04f, 0.14f}, Skin::Amber)}}},
         [](const CarBodyShape& b) { return Pair("TurnSignalMount", {b.width * 0.5f + 0.01f, b.clearance + b.lower * 0.7f, b.front * 0.7f}); });
    // The bull bar's top tube is a cylinder laid on its side by the 90 degree turn about z, so its
    // length runs across the car and is stretched with the posts' spacing.
    slot("Grill", "Grill", "GrillBtn", false, false,
         {Stock("Grill"), {"Grill_Mesh", 800, false, {B({0, 0, 0}, {0.5f, 0.1f, 0.03f}, Skin::Black)}},
          {"Grill_Chrome", 1300, false, {B({0, 0.03f, 0}, {0.5f, 0.02f, 0.03f}, Skin::Chrome), B({0, 0, 0}, {0.5f, 0.02f, 0.03f}, Skin::Chrome),
                                         B({0, -0.03f, 0}, {0.5f, 0.02f, 0.03f}, Skin::Chrome)}},
          {"Grill_BullBar", 2000, false, {C({-0.3f, 0, 0.08f}, {0.05f, 0.3f, 0.05f}, Skin::Chrome), C({0.3f, 0, 0.08f}, {0.05f, 0.3f, 0.05f}, Skin::Chrome),
                                          C({0, 0.13f, 0.08f}, {0.05f, 0.62f, 0.05f}, Skin::Chrome, {0, 0, 90})}}},
         [](const CarBodyShape& b) { return One("GrillMount", {0, b.clearance + b.lower * 0.6f, b.front + 0.02f}, true); });
    slot("AntenBak", "Antenna", "AntenBakBtn", false, true,
         {Stock("Antenna"), {"Antenna_Whip", 300, false, {C({0, 0.25f, 0}, {0.01f, 0.5f, 0.01f}, Skin::Black)}},
          {"Antenna_Fin", 600, false, {R({0, 0.03f, 0}, {0.05f, 0.06f, 0.18f}, Skin::Body)}}},
         [](const CarBodyShape& b) {
             // These are alternatives to choose from. The first, on the roof, also names the
             // anchor where the floating button stands.
             return M{{"AntennaRoof", {0, b.beltLine + b.cabinHeight + 0.03f, b.cabinZ - b.cabinLength * 0.35f}},
                      {"AntennaTrunk", {-b.width * 0.3f, b.beltLine + 0.02f, b.rear + 0.25f}},
                      {"AntennaWing", {b.width * 0.4f, b.beltLine + 0.02f, b.front * 0.75f}}};
         });
    slot("LWire", "Light wire", "LWireBtn", false, false,
         {Stock("LightWire"), {"LightWire_Door", 700, false, {B({0, 0, 0}, {0.02f, 0.02f, 2.2f}, Skin::LWire)}}},
         [](const CarBodyShape& b) { return Pair("LightWireMount", {b.width * 0.5f + 0.012f, b.clearance + b.lower * 0.2f, 0}); });

    // Exterior kinds without a fitting flag: their buttons are always on the screen's bar.
    slot("Ring", "Rims", "", false, false,
         {Stock("Rims"), {"Rims_Disc", 1200, false, {C({0, 0, 0}, {0.5f, 0.03f, 0.5f}, Skin::Ring, {0, 0, 90}), C({0.01f, 0, 0}, {0.12f, 0.04f, 0.12f}, Skin::Chrome, {0, 0, 90})}},
          {"Rims_Spokes", 1800, false, {B({0, 0, 0}, {0.03f, 0.5f, 0.06f}, Skin::Ring), B({0, 0, 0}, {0.03f, 0.5f, 0.06f}, Skin::Ring, {60, 0, 0}),
                                        B({0, 0, 0}, {0.03f, 0.5f, 0.06f}, Skin::Ring, {120, 0, 0})}},
          {"Rims_Gold", 5, true, {C({0, 0, 0}, {0.52f, 0.04f, 0.52f}, Skin::Cream, {0, 0, 90})}}},
         [](const CarBodyShape& b) {
             M m;
             const char* wheels[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
             for (int i = 0; i < 4; ++i) {
                 // The even entries of the list are the left wheels, so they get the negative
                 // side; reordering the names would break this.
                 const float side = i % 2 == 0 ? -1.0f : 1.0f;
                 // The position is relative to the wheel that the mount hangs on. 0.55 of the
                 // width lies just beyond the tyre's side at 0.5: for a wheel 0.2 m wide, 0.11 m
                 // against 0.10 m, which keeps the rim from sinking into the wheel.
                 m.push_back({std::string("RimMount ") + wheels[i] + "", {side * (b.wheelWidth * 0.55f), 0, 0}, {}, false, wheels[i]});
             }
             return m;
         });
    slot("Tire", "Tyres", "", false, false,
         {Stock("Tyres"), {"Tyres_White", 600, false, {C({0, 0, 0}, {0.56f, 0.02f, 0.56f}, Skin::Cream, {0, 0, 90})}},
          {"Tyres_Fat", 1100, false, {C({0, 0, 0}, {0.74f, 0.3f, 0.74f}, Skin::Tyre, {0, 0, 90})}}},
         [](const CarBodyShape& b) {
             M m;
             const char* wheels[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
             for (int i = 0; i < 4; ++i) {
                 const float side = i % 2 == 0 ? -1.0f : 1.0f;
                 // Exactly the tyre's side face, a little further in than the rim mounts at 0.55,
                 // so that a fitted rim still stands in front of the tyre part.
                 m.push_back({std::string("TyreMount ") + wheels[i], {side * b.wheelWidth * 0.5f, 0, 0}, {}, false, wheels[i]});
             }
             return m;
         });
    // No variant has shapes, since a vinyl repaints the car itself. The picture index counts only
    // for Extra::Vinyl; the two window entries share one picture whatever their index says.
    slot("Vinyl", "Vinyls", "", false, false,
         {{"Vinyl_None", 0, false, {}, Extra::Vinyl, 0}, {"Vinyl_Stripes", 1500, false, {}, Extra::Vinyl, 1},
          {"Vinyl_Flames", 2500, false, {}, Extra::Vinyl, 2}, {"Vinyl_Checker", 2000, false, {}, Extra::Vinyl, 3},
          {"Vinyl_Camo", 4, true, {}, Extra::Vinyl, 4}, {"Vinyl_WindowBand", 900, false, {}, Extra::WindowVinyl, 0},
          {"Vinyl_ClearWindows", 0, false, {}, Extra::ClearWindows, 0}},
         [](const CarBodyShape& b) { return One("VinylMount", {0, b.beltLine, 0}); });
    // The emoji plates start with the plate skin; the picture index makes BuildVariant swap it for
    // the face.
    slot("Emoji", "Emoji", "", false, true,
         {Stock("Emoji"), {"Emoji_Sun", 300, false, {B({0, 0, 0}, {0.2f, 0.2f, 0.005f}, Skin::Plate)}, Extra::None, 1},
          {"Emoji_Heart", 300, false, {B({0, 0, 0}, {0.2f, 0.2f, 0.005f}, Skin::Plate)}, Extra::None, 2}},
         [](const CarBodyShape& b) {
             // The turns make the pictures face outwards: 180 for the rear window, -90 and 90 for
             // the doors. The 1 cm offset keeps the thin plate outside the surface.
             return M{{"EmojiRear", {0, b.beltLine + b.cabinHeight * 0.5f, b.cabinZ - b.cabinLength * 0.5f - 0.01f}, {0, 180, 0}},
                      {"EmojiDoorL", {-b.width * 0.5f - 0.01f, b.clearance + b.lower * 0.55f, 0}, {0, -90, 0}},
                      {"EmojiDoorR", {b.width * 0.5f + 0.01f, b.clearance + b.lower * 0.55f, 0}, {0, 90, 0}}};
         });
    // One mount serves both plates: the part finds the car's front and rear plate anchors by name.
    // The picture index is the look used by BuildPlate.
    slot("Plate", "Plates", "", false, false,
         {{"Plate_Standard", 0, false, {}, Extra::Plate, 0}, {"Plate_Black", 800, false, {}, Extra::Plate, 1},
          {"Plate_Gold", 3, true, {}, Extra::Plate, 2}},
         [](const CarBodyShape& b) { return One("PlateMount", {0, b.clearance, 0}); });
    // Having no glow is a part in its own right, which sets a flag on its component, so switching
    // the light off goes through the same path as choosing a colour.
    slot("UnderLight", "Underglow", "", false, false,
         {{"Underglow_Off", 0, false, {}, Extra::NoUnderglow, 0}, {"Underglow_Neon", 1800, false, {}, Extra::Underglow, 1},
          {"Underglow_Dots", 4, true, {}, Extra::Underglow, 2}},
         [](const CarBodyShape&) { return One("UnderLightMount", {0, 0.05f, 0}); });
    slot("Flasher", "Flashers", "", false, false,
         {Stock("Flashers"), {"Flashers_Strobe", 1200, false, {B({-0.25f, 0, 0}, {0.06f, 0.03f, 0.02f}, Skin::Blue), B({0.25f, 0, 0}, {0.06f, 0.03f, 0.02f}, Skin::Red)}}},
         [](const CarBodyShape& b) { return One("FlasherMount", {0, b.clearance + b.lower * 0.45f, b.front + 0.06f}, true); });
    slot("Zarbgir", "Mud flaps", "", false, false,
         {Stock("MudFlaps"), {"MudFlaps_Rubber", 400, false, {B({0, 0, 0}, {0.18f, 0.2f, 0.01f}, Skin::Black)}}},
         [](const CarBodyShape& b) {
             // The rear wheels stand at -wheelZ, so going back by the radius and 6 cm more clears
             // the tyre: with 1.3 and 0.33 the flap hangs at -1.69.
             return M{{"MudFlap RL", {-b.wheelX, b.wheelY - 0.05f, -b.wheelZ - b.wheelRadius - 0.06f}},
                      {"MudFlap RR", {b.wheelX, b.wheelY - 0.05f, -b.wheelZ - b.wheelRadius - 0.06f}}};
         });
    slot("Wiper", "Wipers", "", false, false,
         {Stock("Wipers"), {"Wipers_Chrome", 300, false, {B({-0.2f, 0, 0}, {0.4f, 0.01f, 0.02f}, Skin::Chrome, {0, 10, 0}),
                                                         B({0.22f, 0, 0}, {0.4f, 0.01f, 0.02f}, Skin::Chrome, {0, 10, 0})}}},
         [](const CarBodyShape& b) { return One("WiperMount", {0, b.beltLine + 0.02f, b.cabinZ + b.cabinLength * 0.5f + 0.02f}); });
    slot("M_Mirror", "Side mirrors", "", false, false,
         {Stock("SideMirrors"), {"SideMirrors_Sport", 700, false, {R({0, 0, 0}, {0.16f, 0.08f, 0.1f}, Skin::Body)}},
          {"SideMirrors_Chrome", 1000, false, {R({0, 0, 0}, {0.17f, 0.09f, 0.1f}, Skin::Chrome)}}},
         [](const CarBodyShape& b) { return Pair("SideMirrorMount", {b.width * 0.5f + 0.06f, b.beltLine + 0.06f, b.cabinZ + b.cabinLength * 0.4f}); });
    // The box has no shapes here because Trunk needs one object that it can handle as a whole;
    // BuildVariant makes it.
    slot("TrunkBand", "Trunk", "", false, false,
         {Stock("TrunkBox"), {"TrunkBox_Subwoofer", 1600, false, {}, Extra::Trunk, 0}},
         [](const CarBodyShape& b) { return One("TrunkBoxMount", {0, b.beltLine - 0.1f, b.rear + b.length * 0.12f}); });

    // Inside the car, with a fitting flag and a floating button in the interior view.
    const auto dash = [](const CarBodyShape& b, float x, float up) {
        // The same 0.42 of the cabin's length as in CarDashZ; the two must change together, or the
        // fitted parts leave the dashboard.
        return Vec3{x, b.beltLine + 0.12f + up, b.cabinZ + b.cabinLength * 0.42f};
    };
    // `dash` is captured by value because the mount functions live on in the static catalogue
    // after BuildCatalogue has returned.
    slot("Extra", "Gauges", "ExtraBtn", true, false,
         {Stock("GaugePod"), {"GaugePod_Triple", 900, false, {B({-0.05f, 0, 0}, {0.04f, 0.04f, 0.02f}, Skin::Chrome), B({0, 0, 0}, {0.04f, 0.04f, 0.02f}, Skin::Chrome),
                                                              B({0.05f, 0, 0}, {0.04f, 0.04f, 0.02f}, Skin::Chrome)}}},
         [dash](const CarBodyShape& b) { return One("GaugePodMount", dash(b, 0.05f, 0.06f)); });
    slot("Killometr", "Gauge cluster", "KillometrBtn", true, false,
         {Stock("Cluster"), {"Cluster_Sport", 1200, false, {}, Extra::Gauges, 1}, {"Cluster_Digital", 3, true, {}, Extra::Gauges, 2}},
         [dash](const CarBodyShape& b) { return One("ClusterMount", dash(b, -0.2f, 0)); });
    // The mount takes its place and tilt from the shared cabin measures, so the fitted wheel
    // matches them on any body. The racing wheel's amber mark sits at the top of the rim, y =
    // 0.15, and stands 6 mm out of it towards the driver.
    slot("Steering", "Steering wheel", "SteeringBtn", true, false,
         {{"Steering_Stock", 0, false, SteeringWheel(0.16f, 0.028f, {0, 180, 270}, Skin::Trim, Skin::Trim, Skin::Black)},
          {"Steering_Sport", 800, false, SteeringWheel(0.155f, 0.034f, {0, 180, 240, 300}, Skin::Black, Skin::Chrome, Skin::Red)},
          {"Steering_Racing", 1500, false,
           With(SteeringWheel(0.15f, 0.032f, {0, 180}, Skin::Black, Skin::Black, Skin::Black), {B({0, 0.15f, -0.004f}, {0.03f, 0.036f, 0.036f}, Skin::Amber)})}},
         [](const CarBodyShape& b) { return One("SteeringMount", CarSteeringHub(b), false, {kSteeringTilt, 0, 0}); });
    slot("Band", "Speakers", "BandBtn", true, false,
         {Stock("Speakers"), {"Speakers_Pods", 900, false, {C({0, 0, 0}, {0.12f, 0.04f, 0.12f}, Skin::Black, {0, 0, 90})}}},
         [](const CarBodyShape& b) { return Pair("SpeakerMount", {b.width * 0.42f, b.beltLine - 0.1f, b.cabinZ + b.cabinLength * 0.2f}); });
    slot("Sardande", "Gear knob", "SardandeBtn", true, false,
         {Stock("GearKnob"), {"GearKnob_Ball", 200, false, {S({0, 0.05f, 0}, 0.06f, Skin::Chrome), C({0, 0, 0}, {0.015f, 0.08f, 0.015f}, Skin::Black)}},
          {"GearKnob_Tall", 350, false, {C({0, 0.07f, 0}, {0.03f, 0.14f, 0.03f}, Skin::Red)}}},
         [](const CarBodyShape& b) { return One("GearKnobMount", {0, b.beltLine - 0.05f, b.cabinZ + b.cabinLength * 0.15f}); });
    slot("FrontSeat", "Front seats", "FrontSeatBtn", true, false,
         {Stock("FrontSeats"), {"FrontSeats_Bucket", 1500, false, {B({0, 0.06f, 0}, {0.44f, 0.08f, 0.44f}, Skin::Black), B({0, 0.3f, -0.2f}, {0.44f, 0.5f, 0.08f}, Skin::Black)}},
          {"FrontSeats_Racing", 4, true, {B({0, 0.06f, 0}, {0.42f, 0.08f, 0.44f}, Skin::Red), B({0, 0.32f, -0.2f}, {0.42f, 0.55f, 0.08f}, Skin::Red)}}},
         [](const CarBodyShape& b) {
             const Vec3 left = CarFrontSeat(b);
             // CarFrontSeat gives the left seat, whose x is negative, while Pair wants the right
             // one. For a 1.8 m wide car -0.36 becomes 0.36, and Pair then puts L at -0.36 and R
             // at 0.36.
             return Pair("FrontSeatMount", {-left.x, left.y, left.z});
         });
    slot("RearSeat", "Rear seat", "RearSeatBtn", true, false,
         {Stock("RearSeat"), {"RearSeat_Cover", 700, false, {B({0, 0.06f, 0}, {1.0f, 0.08f, 0.36f}, Skin::Cream), B({0, 0.25f, -0.17f}, {1.0f, 0.4f, 0.07f}, Skin::Cream)}}},
         [](const CarBodyShape& b) { return One("RearSeatMount", CarRearSeat(b)); });
    slot("Mirror", "Mirror", "MirrorBtn", true, false,
         {Stock("Mirror"), {"Mirror_Wide", 300, false, {B({0, 0, 0}, {0.3f, 0.06f, 0.02f}, Skin::Chrome)}}},
         [](const CarBodyShape& b) { return One("MirrorMount", {0, b.beltLine + b.cabinHeight * 0.85f, b.cabinZ + b.cabinLength * 0.38f}); });
    // The ornaments hang below the mount, hence the negative heights. The plate skin marks the
    // pieces that BuildVariant gives a random colour; the black string keeps its own.
    slot("Aviz", "Ornament", "AvizBtn", true, false,
         {Stock("Ornament"), {"Ornament_Dice", 250, false, {B({-0.03f, -0.12f, 0}, {0.05f, 0.05f, 0.05f}, Skin::Plate), B({0.03f, -0.14f, 0}, {0.05f, 0.05f, 0.05f}, Skin::Plate),
                                                            C({0, -0.05f, 0}, {0.005f, 0.1f, 0.005f}, Skin::Black)}, Extra::Ornament},
          {"Ornament_Ball", 250, false, {S({0, -0.12f, 0}, 0.07f, Skin::Plate), C({0, -0.05f, 0}, {0.005f, 0.1f, 0.005f}, Skin::Black)}, Extra::Ornament}},
         [](const CarBodyShape& b) { return One("OrnamentMount", {0, b.beltLine + b.cabinHeight * 0.8f, b.cabinZ + b.cabinLength * 0.35f}); });
    // The dashboard's back face is 0.125 m nearer the driver than its middle, so moving the mount
    // by 0.13 m puts it 5 mm outside that face.
    slot("Zabt", "Stereo", "ZabtBtn", true, false,
         {Stock("Stereo"), {"Stereo_Screen", 1100, false, {B({0, 0, 0}, {0.18f, 0.06f, 0.02f}, Skin::Black), B({0, 0, 0.011f}, {0.14f, 0.04f, 0.002f}, Skin::Blue)}}},
         [dash](const CarBodyShape& b) { return One("StereoMount", dash(b, 0.12f, -0.02f) + Vec3{0, 0, -0.13f}); });
    slot("Aftabgir", "Sun visor", "AftabgirBtn", true, false,
         {Stock("SunVisor"), {"SunVisor_Pair", 300, false, {B({-0.22f, 0, 0}, {0.3f, 0.01f, 0.12f}, Skin::Cream), B({0.22f, 0, 0}, {0.3f, 0.01f, 0.12f}, Skin::Cream)}}},
         [](const CarBodyShape& b) { return One("SunVisorMount", {0, b.beltLine + b.cabinHeight * 0.9f, b.cabinZ + b.cabinLength * 0.3f}); });
    slot("Decorative", "Dash figure", "DecorativeBtn", true, true,
         {Stock("DashFigure"), {"DashFigure_Bobble", 400, false, {C({0, 0.03f, 0}, {0.04f, 0.06f, 0.04f}, Skin::Blue), S({0, 0.09f, 0}, 0.06f, Skin::Cream)}},
          {"DashFigure_Flower", 300, false, {C({0, 0.05f, 0}, {0.01f, 0.1f, 0.01f}, Skin::Black), S({0, 0.11f, 0}, 0.05f, Skin::Red)}}},
         [dash](const CarBodyShape& b) {
             // Three alternatives along the dashboard; the left one is the anchor for the button.
             return M{{"DashLeft", dash(b, -0.32f, 0)}, {"DashMiddle", dash(b, 0, 0)}, {"DashRight", dash(b, 0.32f, 0)}};
         });
    slot("Pedal", "Pedals", "PedalBtn", true, false,
         {Stock("Pedals"), {"Pedals_Alloy", 400, false, {B({-0.08f, 0, 0}, {0.05f, 0.08f, 0.01f}, Skin::Chrome), B({0.04f, 0, 0}, {0.07f, 0.08f, 0.01f}, Skin::Chrome)}}},
         [](const CarBodyShape& b) { return One("PedalMount", {-b.width * 0.19f, b.beltLine - 0.25f, b.cabinZ + b.cabinLength * 0.45f}); });
    return c;
}

// Built once and then left unchanged, so references to its slots and variants stay valid until the
// program ends. The prefab builders rely on that.
const std::vector<SlotDef>& Catalogue()
{
    static const std::vector<SlotDef> kCatalogue = BuildCatalogue();
    return kCatalogue;
}

// Turns the shapes into child objects with one renderer and exactly one material. The size goes
// into the mesh and not into the object's scale.
void BuildShapes(GameObject& root, const Variant& v)
{
    int n = 0;
    for (const Shape& s : v.shapes) {
        GameObject* o = root.GetScene().CreateObject("Shape" + std::to_string(n++), &root);
        o->localPosition = s.position;
        o->localRotation = Quat::Euler(s.euler.x, s.euler.y, s.euler.z);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh.kind = s.kind;
        r->mesh.size = s.size;
        // A quarter of the thinnest side, so the rounding cannot eat up a flat part: a scoop of
        // 0.3 by 0.08 by 0.45 gets 0.02. It is written for other kinds too, but is meant for
        // rounded boxes.
        r->mesh.radius = std::min({s.size.x, s.size.y, s.size.z}) * 0.25f;
        r->materials = {SkinMaterial(s.skin)};
        AddCarMaterial(*o, s.skin);
    }
}

/// A number-plate part: front and rear plates with the plate text over them.
void BuildPlate(GameObject& root, int look)
{
    // The looks in the order of the plate variants' picture index: standard, black, gold. They are
    // made once and shared by the spawned plates.
    static const MaterialPtr kLooks[] = {SkinMaterial(Skin::Plate), Own("Part_PlateBlack", {0.05f, 0.05f, 0.06f, 1}),
                                         Own("Part_PlateGold", {0.95f, 0.75f, 0.2f, 1}, 0.8f)};
    // An index outside 0 to 2 takes the nearest look, 7 giving gold, instead of reading past the
    // array.
    const MaterialPtr& m = kLooks[std::clamp(look, 0, 2)];
    auto* plate = root.AddComponent<Plak>();
    // These names must match the car's plate anchors in car_anchor.
    plate->PosName = "PlateFront";
    plate->PosNameB = "PlateRear";
    // Returns the plate object and hands back its label through the reference, so one call fills
    // two fields of the component.
    auto plateObject = [&](const char* name, Label*& text) {
        GameObject* o = root.GetScene().CreateObject(name, &root);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh.kind = MeshKind::Box;
        r->mesh.size = {0.54f, 0.13f, 0.012f};
        r->materials = {m};
        text = root.GetScene().CreateObject(std::string(name) + "Text", o)->AddComponent<Label>();
        // It follows the plate on the car, whichever way the screen reads.
        text->gameObject().AddComponent<KeepDirection>();
        text->rect = {0, 0, 90, 22};
        text->fontSize = 16;
        // White letters on the black look, dark ones on the two bright looks, so the text stays
        // readable.
        text->color = look == 1 ? Color::White() : Color{0.05f, 0.05f, 0.1f, 1};
        return o;
    };
    plate->Plate = plateObject("PlateF", plate->PlateTxt);
    plate->PlateB = plateObject("PlateB", plate->PlateTxtB);
}

// Runs on the fresh root of a spawned part. The shapes must exist before the switch, because the
// emoji and ornament cases go through the root's children and replace their materials.
void BuildVariant(GameObject& root, const Variant& v)
{
    auto* record = root.AddComponent<BuyItem>();
    record->OP = v.price;
    record->PayWithGem = v.gem;
    BuildShapes(root, v);
    switch (v.extra) {
    case Extra::None:
        // Among variants without an extra only the emojis have a picture. The shared plate
        // material is replaced with a new one, not edited, since number plates use it too.
        if (v.picture > 0)
            for (GameObject* child : root.Children())
                if (auto* r = child->GetComponent<MeshRenderer>()) {
                    auto m = std::make_shared<Material>("Part_Emoji" + std::to_string(v.picture));
                    m->SetMainTexture(EmojiPicture(v.picture));
                    r->materials = {m};
                }
        break;
    // Has to be the name that the exhaust slot gives its mount in the catalogue.
    case Extra::Exhaust: root.AddComponent<ExhaustPos>()->PosName = "ExhaustMount"; break;
    case Extra::Plate: BuildPlate(root, v.picture); break;
    case Extra::Vinyl:
    case Extra::WindowVinyl:
    case Extra::ClearWindows: {
        auto* vinyl = root.AddComponent<BodyVinyl>();
        // Kept across spawns, so a vinyl's picture is painted once and its material is shared by
        // later copies.
        static std::map<int, MaterialPtr> pictures;
        // Body vinyls use their picture index, 0 to 4, and both window variants use 100, a number
        // outside that range, so they share one material.
        const int key = v.extra == Extra::Vinyl ? v.picture : 100;
        // Looking up a new key inserts an empty pointer; the reference lets the block below fill
        // that entry in place.
        MaterialPtr& m = pictures[key];
        if (!m) {
            m = std::make_shared<Material>("Part_Vinyl" + std::to_string(key));
            m->SetMainTexture(v.extra == Extra::Vinyl ? VinylPicture(v.picture) : WindowVinylPicture());
        }
        vinyl->MainMat = m;
        vinyl->Body = v.extra == Extra::Vinyl;
        // Clearing the windows counts as glass work too: that variant sets both this flag and
        // NullGlass, while the window band sets only this one.
        vinyl->Glass = v.extra != Extra::Vinyl;
        vinyl->NullGlass = v.extra == Extra::ClearWindows;
        break;
    }
    case Extra::Underglow:
    case Extra::NoUnderglow: {
        auto* glow = root.AddComponent<UnderLight>();
        glow->NoUnderLight = v.extra == Extra::NoUnderglow;
        // The variant without glow leaves the picture unset, so none is painted for it.
        if (!glow->NoUnderLight) glow->UnderLightPic = UnderglowPicture(v.picture);
        break;
    }
    case Extra::Gauges: {
        auto* gauges = root.AddComponent<Killometr>();
        // Both states are painted in advance from the same index, so the dials keep their layout
        // and differ only in brightness.
        gauges->KillometrOff = GaugePicture(v.picture, false);
        gauges->KillometrOn = GaugePicture(v.picture, true);
        break;
    }
    case Extra::Trunk: {
        // The subwoofer rides on the trunk lid's holder, so it lifts with the lid.
        GameObject* box = root.GetScene().CreateObject("Subwoofer", &root);
        auto* r = box->AddComponent<MeshRenderer>();
        r->mesh.kind = MeshKind::RoundedBox;
        r->mesh.size = {0.7f, 0.28f, 0.3f};
        r->materials = {SkinMaterial(Skin::Black)};
        GameObject* cone = root.GetScene().CreateObject("Cone", box);
        // The box reaches 0.15 m forward and the cone is 0.02 m thick once turned, so at 0.16 it
        // lies from 0.15 to 0.17, flush on the box's face.
        cone->localPosition = {0, 0, 0.16f};
        cone->localRotation = Quat::Euler(90, 0, 0);
        auto* cr = cone->AddComponent<MeshRenderer>();
        cr->mesh.kind = MeshKind::Cylinder;
        cr->mesh.size = {0.22f, 0.02f, 0.22f};
        cr->materials = {SkinMaterial(Skin::Chrome)};
        root.AddComponent<Trunk>()->TrunkS = box;
        break;
    }
    case Extra::Ornament: {
        // Every hanging ornament comes in a colour of its own.
        auto m = std::make_shared<Material>("Part_Ornament");
        auto* colours = root.AddComponent<RandomColors>();
        // The material is new for this spawn, so recolouring one ornament leaves the others as
        // they are.
        colours->_bodyColor = m;
        colours->colors = {{0.95f, 0.2f, 0.2f, 1}, {0.2f, 0.6f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.9f, 0.4f, 1}};
        // The pieces are recognised by comparing pointers with the shared plate material, which
        // works because BuildShapes assigned that very object and nothing has replaced it yet.
        for (GameObject* child : root.Children())
            if (auto* r = child->GetComponent<MeshRenderer>(); r && r->materials[0] == SkinMaterial(Skin::Plate)) r->materials = {m};
        break;
    }
    }
}

} // namespace

// A copy of the slots' descriptions without variants and mount functions, in catalogue order. It
// is made on the first call, and the reference stays valid.
const std::vector<CatalogueSlotInfo>& CatalogueSlots()
{
    static const std::vector<CatalogueSlotInfo> kSlots = [] {
        std::vector<CatalogueSlotInfo> out;
        for (const SlotDef& s : Catalogue()) out.push_back(s.info);
        return out;
    }();
    return kSlots;
}

void RegisterCarParts(Engine& engine)
{
    for (const SlotDef& slot : Catalogue())
        for (const Variant& v : slot.variants) {
            // Makes repeated calls harmless: a name that is already registered keeps its first
            // builder.
            if (engine.resources.FindPrefab(v.name)) continue;
            // The builder keeps a reference to the variant and runs much later, at spawn. That
            // holds only because the catalogue is static; a temporary copy of it would leave the
            // reference dangling.
            engine.resources.RegisterPrefab(v.name, [&v](GameObject& root) { BuildVariant(root, v); });
        }
}

// Matches the CarModelDecorator signature and needs the car's base to be built, since it looks up
// the wheels by name.
void DecorateCarParts(GameObject& root, const CarModelParts& parts)
{
    const CarBodyShape b = CarBodyShapeOf(parts.spec);
    // Where the garage's 3D buttons stand: over the trunk lid, and beside the driver's door.
    GameObject* trunk = root.GetScene().CreateObject(std::string(kTrunkHotspotPos), &root);
    trunk->localPosition = {0, b.beltLine + 0.55f, b.rear + b.length * 0.06f};
    GameObject* door = root.GetScene().CreateObject(std::string(kDoorHotspotPos), &root);
    // The left side is negative x. For a 1.8 m wide car this is -(0.9 + 0.35) = -1.25, which is 35
    // cm outside the door.
    door->localPosition = {-(b.width * 0.5f + 0.35f), b.beltLine + 0.15f, b.cabinZ};
    GameObject* holder = root.GetScene().CreateObject("CatalogueSlots", &root);
    for (const SlotDef& def : Catalogue()) {
        GameObject* slotObject = root.GetScene().CreateObject(def.info.slot, holder);
        std::vector<GameObject*> mounts;
        for (const Mount& m : def.mounts(b)) {
            GameObject* parent = m.parent.empty() ? &root : root.FindChild(m.parent);
            // If the car has no object of that name, the mount goes on the root. Its position was
            // meant relative to the missing parent, so the part then appears near the car's
            // origin.
            if (!parent) parent = &root;
            GameObject* mount = root.GetScene().CreateObject(m.name, parent);
            mount->localPosition = m.position;
            mount->localRotation = Quat::Euler(m.euler.x, m.euler.y, m.euler.z);
            // Stretches only x, so the thickness, height and depth of a part stay in metres while
            // its width follows the car.
            if (m.widthScaled) mount->localScale = {b.width, 1, 1};
            mounts.push_back(mount);
        }
        std::vector<std::string> names;
        // The names are those of the registered prefabs, in catalogue order with the free variant
        // first.
        for (const Variant& v : def.variants) names.push_back(v.name);
        // The antenna, the emoji and the dash figure take this branch, with their mounts as places
        // to choose between. The other slots use CarItemPrefs, and both components get the same
        // names, slot object and car root.
        if (def.info.position) {
            auto* slot = slotObject->AddComponent<ChangeSpawnPos>();
            slot->name = names;
            slot->ExtraSpawnPos = mounts;
            slot->CarPart = slotObject;
            slot->Car_Name = &root;
        } else {
            auto* slot = slotObject->AddComponent<CarItemPrefs>();
            slot->name = names;
            slot->SpawnPos = mounts;
            slot->CarPart = slotObject;
            slot->Car_Name = &root;
        }
    }
}

} // namespace sg
