#pragma once
// The stored vehicle settings and the per-vehicle entries of the car-controller kit in the save
// store, under the vehicle's car object name (keys in vehicle_keys.h). A load never invents a
// value: an entry that is absent, or of another type, keeps what the vehicle has.

#include <optional>
#include <string>
#include <string_view>

#include "platform/fwd.h"
#include "platform/kits/vehicle_kit.h"

namespace sg {

/// Stores the vehicle's whole stored set (stance from the left wheel of each axle).
void SaveVehicleSettings(SaveStore& store, const VehicleController& vehicle);
/// Restores the whole stored set, or only its eight stance floats.
void LoadVehicleSettings(const SaveStore& store, VehicleController& vehicle, SettingsPart part);

/// The three installs the tuning workshop sells.
enum class KitInstall { Turbo, Nos, ExhaustFlame };

/// Switches an install on and stores its flag as 1.
void InstallKit(SaveStore& store, VehicleController& vehicle, KitInstall install);
/// Restores the turbo, nitrous and backfire flags.
void LoadKitFlags(const SaveStore& store, VehicleController& vehicle);

/// Stores the litres in the tank.
void SaveFuel(SaveStore& store, const VehicleController& vehicle);
/// Restores the litres in the tank.
void LoadFuel(const SaveStore& store, VehicleController& vehicle);

/// A colour as stored: "r,g,b,a", each channel printed so that it reads back exactly.
std::string ColorToText(const Color& c);
/// The colour of a stored text; nothing unless it is four numbers separated by ",".
std::optional<Color> ColorFromText(std::string_view text);

} // namespace sg
