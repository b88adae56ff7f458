/*
 * Moves a vehicle's tuning values, kit flags and fuel between a VehicleController and the
 * SaveStore, under keys built from the object name and a suffix. Saving captures the settings once
 * and writes them through Writer. Loading starts from what the vehicle has, lets Reader replace
 * the values it finds, and hands the result back. Colours travel as text through ColorToText and
 * ColorFromText, which must agree on the format.
 */
#include "platform/kits/vehicle_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/kits/vehicle_keys.h"
#include "platform/save_store.h"

namespace sg {

namespace keys = vehicle_keys;

namespace {

// Each method takes the current value by reference and keeps it when the store yields nothing
// usable. The name is held as a view and the store as a reference, so both must outlive the
// Reader.
class Reader {
public:
    Reader(const SaveStore& store, std::string_view name) : m_store(store), m_name(name) {}
    void Float(std::string_view suffix, float& value) const { value = m_store.GetFloat(keys::Key(m_name, suffix), value); }
    void Flag(std::string_view suffix, bool& value) const
    {
        value = m_store.GetInt(keys::Key(m_name, suffix), value ? 1 : 0) != 0;
    }
    void Colour(std::string_view suffix, Color& value) const
    {
        if (auto c = ColorFromText(m_store.GetString(keys::Key(m_name, suffix)))) value = *c;
    }
    void Drivetrain(DrivetrainMode& value) const
    {
        if (auto m = DrivetrainFromName(m_store.GetString(keys::Key(m_name, keys::kDrivetrainMode)))) value = *m;
    }

private:
    const SaveStore& m_store;
    std::string_view m_name;
};

// Writes the forms Reader expects: flags as 1 or 0, colours as text. A change of form here has to
// be made there too.
class Writer {
public:
    Writer(SaveStore& store, std::string_view name) : m_store(store), m_name(name) {}
    void Float(std::string_view suffix, float value) { m_store.SetFloat(keys::Key(m_name, suffix), value); }
    void Flag(std::string_view suffix, bool value) { m_store.SetInt(keys::Key(m_name, suffix), value ? 1 : 0); }
    void Colour(std::string_view suffix, const Color& value) { m_store.SetString(keys::Key(m_name, suffix), ColorToText(value)); }
    void Text(std::string_view suffix, std::string_view value) { m_store.SetString(keys::Key(m_name, suffix), value); }

private:
    SaveStore& m_store;
    std::string_view m_name;
};

std::string_view InstallSuffix(KitInstall install)
{
    switch (install) {
    case KitInstall::Turbo: return keys::kTurbo;
    case KitInstall::Nos: return keys::kNos;
    case KitInstall::ExhaustFlame: return keys::kExhaustFlame;
    }
    return keys::kTurbo;
}

// Succeeds only if strtof consumes the whole text: "0.5" passes, "0.5x" stops early and fails. out
// may be written even on failure, so check the result first.
bool ParseFloat(std::string_view text, float& out)
{
    // 63 characters and the terminator just fill the buffer. Empty text must be refused here:
    // strtof would leave end at the start of the buffer, which the last test would take for
    // success.
    if (text.empty() || text.size() > 63) return false;
    char buffer[64];
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    // strtof sets errno on overflow, as with "1e99", but does not clear it, so an older error is
    // wiped first.
    errno = 0;
    out = std::strtof(buffer, &end);
    return end == buffer + text.size() && errno == 0;
}

} // namespace

// Writes one snapshot of the settings. A field added here needs a matching line with the same
// suffix in LoadVehicleSettings, or it is stored but not restored. Fuel is kept apart, in
// SaveFuel.
void SaveVehicleSettings(SaveStore& store, const VehicleController& vehicle)
{
    const std::string name = vehicle.ObjectName();
    const VehicleSettings s = vehicle.CaptureSettings();
    Writer w(store, name);
    w.Float(keys::kFrontCamber, s.frontCamber);
    w.Float(keys::kRearCamber, s.rearCamber);
    w.Float(keys::kFrontSuspensionsDistance, s.frontSuspensionDistance);
    w.Float(keys::kRearSuspensionsDistance, s.rearSuspensionDistance);
    w.Float(keys::kFrontSuspensionsSpring, s.frontSpring);
    w.Float(keys::kRearSuspensionsSpring, s.rearSpring);
    w.Float(keys::kFrontSuspensionsDamper, s.frontDamper);
    w.Float(keys::kRearSuspensionsDamper, s.rearDamper);
    w.Float(keys::kMaximumSpeed, s.maximumSpeed);
    w.Float(keys::kMaximumBrake, s.maximumBrake);
    w.Float(keys::kMaximumTorque, s.maximumTorque);
    w.Float(keys::kGearShiftingThreshold, s.gearShiftingThreshold);
    w.Float(keys::kClutchingThreshold, s.clutchThreshold);
    w.Float(keys::kEngineInteria, s.engineInertia);
    w.Float(keys::kMaxEngineRpm, s.maxEngineRpm);
    w.Text(keys::kDrivetrainMode, DrivetrainName(s.drivetrain));
    w.Flag(keys::kCounterSteering, s.counterSteering);
    w.Flag(keys::kAbs, s.abs);
    w.Flag(keys::kEsp, s.esp);
    w.Flag(keys::kTcs, s.tcs);
    w.Flag(keys::kSh, s.steeringHelper);
    w.Flag(keys::kNos, s.nos);
    w.Flag(keys::kTurbo, s.turbo);
    w.Flag(keys::kExhaustFlame, s.exhaustFlame);
    w.Flag(keys::kRevLimiter, s.revLimiter);
    w.Colour(keys::kHeadlightsColor, s.headlightsColor);
    w.Colour(keys::kDaylightsColor, s.daylightsColor);
    w.Colour(keys::kWheelsSmokeColor, s.wheelsSmokeColor);
}

// Starting from the captured values gives ApplySettings a complete set even when little is stored.
// Unless part is Whole, the fields after the stance floats simply carry what the vehicle already
// had.
void LoadVehicleSettings(const SaveStore& store, VehicleController& vehicle, SettingsPart part)
{
    const std::string name = vehicle.ObjectName();
    VehicleSettings s = vehicle.CaptureSettings();
    Reader r(store, name);
    r.Float(keys::kFrontCamber, s.frontCamber);
    r.Float(keys::kRearCamber, s.rearCamber);
    r.Float(keys::kFrontSuspensionsDistance, s.frontSuspensionDistance);
    r.Float(keys::kRearSuspensionsDistance, s.rearSuspensionDistance);
    r.Float(keys::kFrontSuspensionsSpring, s.frontSpring);
    r.Float(keys::kRearSuspensionsSpring, s.rearSpring);
    r.Float(keys::kFrontSuspensionsDamper, s.frontDamper);
    r.Float(keys::kRearSuspensionsDamper, s.rearDamper);
    if (part == SettingsPart::Whole) {
        r.Float(keys::kMaximumSpeed, s.maximumSpeed);
        r.Float(keys::kMaximumBrake, s.maximumBrake);
        r.Float(keys::kMaximumTorque, s.maximumTorque);
        r.Float(keys::kGearShiftingThreshold, s.gearShiftingThreshold);
        r.Float(keys::kClutchingThreshold, s.clutchThreshold);
        r.Float(keys::kEngineInteria, s.engineInertia);
        r.Float(keys::kMaxEngineRpm, s.maxEngineRpm);
        r.Drivetrain(s.drivetrain);
        r.Flag(keys::kCounterSteering, s.counterSteering);
        r.Flag(keys::kAbs, s.abs);
        r.Flag(keys::kEsp, s.esp);
        r.Flag(keys::kTcs, s.tcs);
        r.Flag(keys::kSh, s.steeringHelper);
        r.Flag(keys::kNos, s.nos);
        r.Flag(keys::kTurbo, s.turbo);
        r.Flag(keys::kExhaustFlame, s.exhaustFlame);
        r.Flag(keys::kRevLimiter, s.revLimiter);
        r.Colour(keys::kHeadlightsColor, s.headlightsColor);
        r.Colour(keys::kDaylightsColor, s.daylightsColor);
        r.Colour(keys::kWheelsSmokeColor, s.wheelsSmokeColor);
    }
    vehicle.ApplySettings(s, part);
}

// Touches a single stored flag and leaves the other entries alone. SaveVehicleSettings writes the
// same key, so a later save replaces it with the vehicle's state.
void InstallKit(SaveStore& store, VehicleController& vehicle, KitInstall install)
{
    switch (install) {
    case KitInstall::Turbo: vehicle.SetTurbo(true); break;
    case KitInstall::Nos: vehicle.SetNos(true); break;
    case KitInstall::ExhaustFlame: vehicle.SetExhaustFlame(true); break;
    }
    store.SetInt(keys::Key(vehicle.ObjectName(), InstallSuffix(install)), 1);
}

void LoadKitFlags(const SaveStore& store, VehicleController& vehicle)
{
    const std::string name = vehicle.ObjectName();
    Reader r(store, name);
    bool turbo = vehicle.Turbo(), nos = vehicle.Nos(), flame = vehicle.ExhaustFlame();
    r.Flag(keys::kTurbo, turbo);
    r.Flag(keys::kNos, nos);
    r.Flag(keys::kExhaustFlame, flame);
    vehicle.SetTurbo(turbo);
    vehicle.SetNos(nos);
    vehicle.SetExhaustFlame(flame);
}

void SaveFuel(SaveStore& store, const VehicleController& vehicle)
{
    // Fuel may be saved as it burns; coalesced, so that never becomes a write per frame.
    store.SetFloat(keys::Key(vehicle.ObjectName(), keys::kFuelTank), vehicle.FuelTank(), StoreWrite::Coalesced);
}

void LoadFuel(const SaveStore& store, VehicleController& vehicle)
{
    float litres = vehicle.FuelTank();
    // A name returned by value lives until the end of this statement, which is long enough for the
    // Reader's view of it.
    Reader(store, vehicle.ObjectName()).Float(keys::kFuelTank, litres);
    vehicle.SetFuelTank(litres);
}

std::string ColorToText(const Color& c)
{
    // Nine significant digits bring every float back bit for bit.
    char buffer[96];
    // A finite channel takes at most 15 characters, such as -1.17549435e-38, so four of them and
    // three commas need 63 bytes. If snprintf fails the result is empty, which ColorFromText
    // refuses.
    int n = std::snprintf(buffer, sizeof buffer, "%.9g,%.9g,%.9g,%.9g", double(c.r), double(c.g), double(c.b), double(c.a));
    return std::string(buffer, n > 0 ? std::size_t(n) : 0);
}

// Takes one number off the front per round. Channels are not limited to 0..1, so "2,0,0,1" gives r
// = 2.
std::optional<Color> ColorFromText(std::string_view text)
{
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        std::size_t comma = text.find(',');
        bool last = i == 3;
        // The first three numbers need a comma after them and the fourth must have none: "1,0,0"
        // fails at i = 2, "1,0,0,1,5" at i = 3.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        if (!ParseFloat(text.substr(0, comma), channels[i])) return std::nullopt;
        if (!last) text.remove_prefix(comma + 1);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace sg
