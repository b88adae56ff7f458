/*
 * Looks up, replaces and removes the scripted vehicles that the kit owns, one per car object, and
 * applies reference settings to them. The map is keyed by the object's address, so a lookup needs
 * the same GameObject and not an equal one. Range checks on wheels and steering types sit here
 * too, and refused values leave the state as it was.
 */
#include "backends/headless/test_vehicle_kit.h"

#include <utility>

#include "platform/game_object.h"

namespace sg {

namespace {
constexpr int kSteeringControlTypes = 4;
}

ScriptedVehicle* TestVehicleKit::ScriptedVehicleOf(const GameObject& car) const
{
    auto it = m_vehicles.find(&car);
    return it == m_vehicles.end() ? nullptr : it->second.get();
}

bool TestVehicleKit::SirenOn(const GameObject& siren) const { return m_sirens.Has(siren); }

VehicleController& TestVehicleKit::CreateVehicle(GameObject& car, const VehicleDesign& design)
{
    // Removing first also clears m_player when it points at this car's old vehicle, which the
    // assignment to the slot would leave dangling.
    RemoveVehicle(car);
    auto& slot = m_vehicles[&car];
    slot = std::make_unique<ScriptedVehicle>(car.name, design, &car);
    return *slot;
}

void TestVehicleKit::RemoveVehicle(GameObject& car)
{
    auto it = m_vehicles.find(&car);
    if (it == m_vehicles.end()) return;
    // Must come before the erase, which destroys the vehicle.
    if (m_player == it->second.get()) m_player = nullptr;
    m_vehicles.erase(it);
}

void TestVehicleKit::ResetToReference(VehicleController& vehicle)
{
    if (m_references.empty()) {
        vehicle.ApplySettings(m_reference);
        return;
    }
    // An index outside the list, such as the initial -1, falls back to the first entry.
    bool inList = m_selectedReference >= 0 && m_selectedReference < int(m_references.size());
    vehicle.ApplySettings(m_references[inList ? std::size_t(m_selectedReference) : 0]);
}

void TestVehicleKit::SetReferenceVehicles(std::vector<VehicleSettings> vehicles, int selected)
{
    m_references = std::move(vehicles);
    m_selectedReference = selected;
}

void TestVehicleKit::ChangeWheels(VehicleController& vehicle, int index)
{
    // With the initial count of 0 every index is refused.
    if (index < 0 || index >= m_changeableWheels) return;
    if (auto* scripted = dynamic_cast<ScriptedVehicle*>(&vehicle)) scripted->SetFittedWheels(index);
}

void TestVehicleKit::SetSteeringControlType(int type)
{
    if (type >= 0 && type < kSteeringControlTypes) m_steeringControlType = type;
}

void TestVehicleKit::RefreshDrivingControls(int gasType, int gearType)
{
    m_gasType = gasType;
    m_gearType = gearType;
    ++m_controlRefreshes;
}

} // namespace sg
