#pragma once
// The car roster as designed: assets/cars.json read into one record per car model (identity,
// price, equipment, look and physics), in roster order. Index 0 is the slot the garage's browsing
// never shows; it is still a whole model, so a driving scene started with no car chosen has a car.

#include <optional>
#include <string>
#include <vector>

#include "platform/kits/vehicle_kit.h"
#include "platform/math.h"

namespace sg {

class Resources;

/// Body shapes of the generated car models.
enum class BodyStyle { Hatch, Sedan, Coupe, Suv, Pickup, Van, Sports };

/// One car model of the roster.
struct CarSpec {
    /// Model resource name (the prefab); the spawned car is named this + "(Clone)".
    std::string name;
    std::string ItemName;
    int OP = 0;
    bool PayWithGem = false;
    std::string _carName;
    std::string _carBrand;
    int TuningPrice = 0;
    bool Smoke = false;
    bool Penumatic = false;
    bool Siren = false;
    bool SirenRoof = false;
    bool Flasher = false;
    bool PlakHider = false;
    /// Look: the body paint, the logo's colour, the body shape.
    Color paint = Color::White();
    Color logoColor = Color::White();
    BodyStyle style = BodyStyle::Sedan;
    /// Handling, fuel, mass and dimensions (length along z, width along x, height along y).
    VehicleDesign design;
};

/// Reads a roster text; nothing (and `error` says why) when an entry is incomplete or wrong.
std::optional<std::vector<CarSpec>> ParseRoster(std::string_view json, std::string& error);
/// The game's roster from the resource "cars.json"; empty (with one log line) when it cannot be read.
std::vector<CarSpec> LoadRoster(const Resources& resources);
/// The model resource names in roster order.
std::vector<std::string> RosterNames(const std::vector<CarSpec>& roster);

} // namespace sg
