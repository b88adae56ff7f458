#pragma once
// Save-store keys of the car-controller kit's per-vehicle entries: the car object name (the spawned
// car's name, "<roster name>(Clone)") followed by one of these suffixes. Every kit key is spelled
// here and nowhere else.

#include <string>
#include <string_view>

namespace sg::vehicle_keys {

// Stance: the eight floats a car spawned in the garage gets back.
inline constexpr std::string_view kFrontCamber = "_FrontCamber";
inline constexpr std::string_view kRearCamber = "_RearCamber";
inline constexpr std::string_view kFrontSuspensionsDistance = "_FrontSuspensionsDistance";
inline constexpr std::string_view kRearSuspensionsDistance = "_RearSuspensionsDistance";
inline constexpr std::string_view kFrontSuspensionsSpring = "_FrontSuspensionsSpring";
inline constexpr std::string_view kRearSuspensionsSpring = "_RearSuspensionsSpring";
inline constexpr std::string_view kFrontSuspensionsDamper = "_FrontSuspensionsDamper";
inline constexpr std::string_view kRearSuspensionsDamper = "_RearSuspensionsDamper";

// Engine and gearbox floats.
inline constexpr std::string_view kMaximumSpeed = "_MaximumSpeed";
inline constexpr std::string_view kMaximumBrake = "_MaximumBrake";
inline constexpr std::string_view kMaximumTorque = "_MaximumTorque";
inline constexpr std::string_view kGearShiftingThreshold = "_GearShiftingThreshold";
inline constexpr std::string_view kClutchingThreshold = "_ClutchingThreshold";
inline constexpr std::string_view kEngineInteria = "_EngineInteria";
inline constexpr std::string_view kMaxEngineRpm = "_MaxEngineRpm";

/// Text: the drive-train mode's name.
inline constexpr std::string_view kDrivetrainMode = "_DrivetrainMode";

// Integer flags 0/1.
inline constexpr std::string_view kCounterSteering = "_CounterSteering";
inline constexpr std::string_view kAbs = "_ABS";
inline constexpr std::string_view kEsp = "_ESP";
inline constexpr std::string_view kTcs = "_TCS";
inline constexpr std::string_view kSh = "_SH";
/// The three install flags; also written on their own when an install is bought.
inline constexpr std::string_view kNos = "NOS";
inline constexpr std::string_view kTurbo = "Turbo";
inline constexpr std::string_view kExhaustFlame = "ExhaustFlame";
inline constexpr std::string_view kRevLimiter = "RevLimiter";

// Colours, each one text entry "r,g,b,a" (channels 0..1).
inline constexpr std::string_view kHeadlightsColor = "_HeadlightsColor";
inline constexpr std::string_view kDaylightsColor = "_DaylightsColor";
inline constexpr std::string_view kWheelsSmokeColor = "_WheelsSmokeColor";

/// Float: litres in the tank.
inline constexpr std::string_view kFuelTank = "_FuelTank";

/// The key of one entry of a vehicle: car object name + suffix, no separator.
inline std::string Key(std::string_view carObjectName, std::string_view suffix)
{
    std::string key;
    key.reserve(carObjectName.size() + suffix.size());
    key.append(carObjectName).append(suffix);
    return key;
}

} // namespace sg::vehicle_keys
