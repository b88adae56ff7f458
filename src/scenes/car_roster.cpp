/*
 * Turns the text of cars.json into CarSpec records in list order, and gives up on the whole roster
 * at the first entry that fails a check. LoadRoster fetches the text and logs a failure, while
 * ParseRoster does the reading and does not log. For each entry ParseRoster makes a Reader, whose
 * methods check one field each and leave the reason for a failure in the shared error string.
 * ReadPhysics then works out the vehicle kit's dimensions from a few figures of the entry.
 */
#include "scenes/car_roster.h"

#include <set>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace sg {
namespace {

// Holds references to one entry and to the caller's error text, so it must not outlive either.
// Each reading method returns false once it has written the error, which lets callers chain them
// with || and stop with the first bad field named.
struct Reader {
    const json::Value& entry;
    std::string& error;
    std::string where;

    bool Fail(const std::string& what)
    {
        error = where + ": " + what;
        return false;
    }
    bool Text(const char* key, std::string& out)
    {
        const json::Value* v = entry.Find(key);
        if (!v || !v->IsString() || v->AsString().empty()) return Fail(std::string("\"") + key + "\" must be a non-empty text");
        out = v->AsString();
        return true;
    }
    bool Int(const json::Value& from, const char* key, int& out, int minimum)
    {
        const json::Value* v = from.Find(key);
        // The argument minimum - 1 lies below the limit, so if AsInt falls back on it the check
        // fails as well; for a minimum of 0 it is -1.
        if (!v || !v->IsNumber() || v->AsInt(minimum - 1) < minimum)
            return Fail(std::string("\"") + key + "\" must be a whole number of at least " + std::to_string(minimum));
        out = v->AsInt();
        return true;
    }
    bool Number(const json::Value& from, const char* key, float& out)
    {
        const json::Value* v = from.Find(key);
        // Written as !(x > 0) so that a NaN is refused along with zero and negative values; x <= 0
        // would let it through.
        if (!v || !v->IsNumber() || !(v->AsNumber() > 0)) return Fail(std::string("\"") + key + "\" must be a number above 0");
        out = float(v->AsNumber());
        return true;
    }
    bool Flag(const char* key, bool& out, bool required)
    {
        const json::Value* v = entry.Find(key);
        // An absent key is an error only for a required flag, otherwise it reads as false. A key
        // that is present must hold a boolean in either case.
        if (!v) {
            if (required) return Fail(std::string("\"") + key + "\" is missing");
            out = false;
            return true;
        }
        if (!v->IsBool()) return Fail(std::string("\"") + key + "\" must be true or false");
        out = v->AsBool();
        return true;
    }
    bool Colour(const char* key, Color& out)
    {
        const json::Value* v = entry.Find(key);
        // Without the key the colour keeps what the caller put there, which for a new CarSpec is
        // white.
        if (!v) return true;
        if (!v->IsArray() || v->Size() != 3) return Fail(std::string("\"") + key + "\" must be three numbers 0..1");
        float c[3];
        for (std::size_t i = 0; i < 3; ++i) {
            const json::Value& channel = v->Items()[i];
            if (!channel.IsNumber() || channel.AsNumber() < 0 || channel.AsNumber() > 1)
                return Fail(std::string("\"") + key + "\" must be three numbers 0..1");
            c[i] = float(channel.AsNumber());
        }
        // Written only once all three channels have passed, so a bad colour leaves the old one
        // whole. The alpha is fixed at 1.
        out = {c[0], c[1], c[2], 1};
        return true;
    }
};

bool StyleOf(const std::string& text, BodyStyle& out)
{
    static const std::pair<const char*, BodyStyle> kStyles[] = {{"hatch", BodyStyle::Hatch}, {"sedan", BodyStyle::Sedan},
                                                                {"coupe", BodyStyle::Coupe}, {"suv", BodyStyle::Suv},
                                                                {"pickup", BodyStyle::Pickup}, {"van", BodyStyle::Van},
                                                                {"sports", BodyStyle::Sports}};
    for (const auto& [name, style] : kStyles)
        if (text == name) {
            out = style;
            return true;
        }
    return false;
}

/// The kit's design from the model's dimensions and engine figures.
bool ReadPhysics(Reader& r, const json::Value& p, CarSpec& car)
{
    // Some figures go straight into the design, the others into locals because they are reshaped
    // below. A failure midway leaves the design half filled, and ParseRoster then drops the car
    // with it.
    VehicleDesign& d = car.design;
    float length = 0, width = 0, height = 0, torque = 0, topSpeed = 0, brake = 0, rpm = 0;
    std::string drive;
    if (!r.Number(p, "mass", d.mass) || !r.Number(p, "length", length) || !r.Number(p, "width", width) ||
        !r.Number(p, "height", height) || !r.Number(p, "wheelRadius", d.wheelRadius) || !r.Number(p, "torque", torque) ||
        !r.Number(p, "topSpeed", topSpeed) || !r.Number(p, "brake", brake) || !r.Number(p, "maxRpm", rpm) ||
        !r.Number(p, "fuelTank", d.fuelTankCapacity) || !r.Number(p, "fuelConsumption", d.fuelConsumptionRate))
        return false;
    const json::Value* driveValue = p.Find("drivetrain");
    std::optional<DrivetrainMode> mode = driveValue ? DrivetrainFromName(driveValue->AsString()) : std::nullopt;
    if (!mode) return r.Fail("\"drivetrain\" must be FWD, RWD, AWD or BIASED");
    if (d.wheelRadius * 2 >= height) return r.Fail("the wheels are taller than the car");

    d.settings.maximumTorque = torque;
    d.settings.maximumSpeed = topSpeed;
    d.settings.maximumBrake = brake;
    d.settings.maxEngineRpm = rpm;
    d.settings.drivetrain = *mode;
    // A radius of 0.35 gives a wheel width of 0.25, and a body 1.8 wide then gets a track width of
    // 1.65.
    d.wheelWidth = 0.18f + d.wheelRadius * 0.2f;
    d.wheelbase = length * 0.6f;
    // The tyres stand a little proud of the body's sides.
    d.trackWidth = width - d.wheelWidth * 0.6f;
    d.wheelHeight = d.wheelRadius + 0.02f;
    // The body box the kit collides: the lower body, from the ground clearance up.
    const float clearance = d.wheelRadius * 0.55f;
    // For a height of 1.4 and a wheel radius of 0.35, clearance is 0.1925 and lower is 0.77, so
    // the box runs from y 0.1925 to 0.9625.
    const float lower = height * 0.55f;
    d.bodySize = {width, lower, length};
    d.bodyCenter = {0, clearance + lower * 0.5f, 0};
    // Sits 35 % of the way up the box, below its middle, and slightly towards +z: the same car at
    // a length of 4.5 has it at y 0.462, z 0.09.
    d.centerOfMass = {0, clearance + lower * 0.35f, length * 0.02f};
    return true;
}

} // namespace

std::optional<std::vector<CarSpec>> ParseRoster(std::string_view text, std::string& error)
{
    json::ParseError parseError;
    std::optional<json::Value> root = json::Parse(text, &parseError);
    if (!root) {
        error = parseError.ToString();
        return std::nullopt;
    }
    const json::Value* list = root->Find("roster");
    if (!list || !list->IsArray() || list->Size() < 2) {
        error = "\"roster\" must list the slot at index 0 and at least one car";
        return std::nullopt;
    }
    std::vector<CarSpec> roster;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const json::Value& entry = list->Items()[i];
        Reader r{entry, error, "roster entry " + std::to_string(i)};
        CarSpec car;
        // Stands when the entry has no style key; a style that is present must match one of
        // StyleOf's names exactly.
        std::string style = "sedan";
        if (!entry.IsObject()) {
            r.Fail("must be an object");
            return std::nullopt;
        }
        // PayWithGem is the one required flag. The other flags and both colours may be left out,
        // while the texts and the two whole numbers may not.
        if (!r.Text("name", car.name) || !r.Text("ItemName", car.ItemName) || !r.Text("_carName", car._carName) ||
            !r.Text("_carBrand", car._carBrand) || !r.Int(entry, "OP", car.OP, 0) || !r.Flag("PayWithGem", car.PayWithGem, true) ||
            !r.Int(entry, "TuningPrice", car.TuningPrice, 0) || !r.Flag("Smoke", car.Smoke, false) ||
            !r.Flag("Penumatic", car.Penumatic, false) || !r.Flag("Siren", car.Siren, false) ||
            !r.Flag("SirenRoof", car.SirenRoof, false) || !r.Flag("Flasher", car.Flasher, false) ||
            !r.Flag("PlakHider", car.PlakHider, false) || !r.Colour("paint", car.paint) || !r.Colour("logo", car.logoColor))
            return std::nullopt;
        if (const json::Value* s = entry.Find("style")) style = s->AsString();
        if (!StyleOf(style, car.style)) {
            r.Fail("\"style\" must be hatch, sedan, coupe, suv, pickup, van or sports");
            return std::nullopt;
        }
        const json::Value* physics = entry.Find("physics");
        if (!physics || !physics->IsObject()) {
            r.Fail("\"physics\" is missing");
            return std::nullopt;
        }
        if (!ReadPhysics(r, *physics, car)) return std::nullopt;
        // The spawned car's object name is its model name: two entries could not be told apart.
        if (!names.insert(car.name).second) {
            r.Fail("the model name \"" + car.name + "\" is used twice");
            return std::nullopt;
        }
        roster.push_back(std::move(car));
    }
    return roster;
}

// A roster that parses has at least two entries, so an empty result can only mean failure.
std::vector<CarSpec> LoadRoster(const Resources& resources)
{
    std::optional<std::string> text = resources.LoadText("cars.json");
    if (!text) {
        LogError("roster", "no cars.json in the game's resources");
        return {};
    }
    std::string error;
    std::optional<std::vector<CarSpec>> roster = ParseRoster(*text, error);
    if (!roster) {
        LogError("roster", "cars.json: " + error);
        return {};
    }
    return std::move(*roster);
}

std::vector<std::string> RosterNames(const std::vector<CarSpec>& roster)
{
    std::vector<std::string> names;
    names.reserve(roster.size());
    for (const CarSpec& car : roster) names.push_back(car.name);
    return names;
}

} // namespace sg
