#include "backends/headless/scripted_vehicle.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"

namespace sg {

namespace {

// For a rear wheel both sides are false: index 4 on the rear axle gives false == false, so it
// matches.
bool OnAxle(int index, Axle axle)
{
    // 0, 1 front; 2, 3 and every extra wheel rear.
    return (index < 2) == (axle == Axle::Front);
}

} // namespace

// A negative count of extra wheels is treated as zero, so there are at least four. The tank starts
// full.
ScriptedVehicle::ScriptedVehicle(std::string objectName, const VehicleDesign& design, GameObject* object)
    : m_objectName(std::move(objectName)),
      m_object(object),
      m_s(design.settings),
      m_wheels(std::size_t(4 + std::max(0, design.extraRearWheels))),
      m_fuelTank(design.fuelTankCapacity),
      m_fuelTankCapacity(design.fuelTankCapacity),
      m_fuelConsumptionRate(design.fuelConsumptionRate),
      m_useFuelConsumption(design.useFuelConsumption)
{
    // Needs m_wheels at its final size, since the per-wheel stance is kept there.
    ApplySettings(design.settings, SettingsPart::Stance);
}

// The fallback is static so that the returned reference stays valid. Unlike Find, this logs
// nothing.
const ScriptedVehicle::WheelState& ScriptedVehicle::At(Wheel wheel) const
{
    static const WheelState kNone;
    int i = static_cast<int>(wheel);
    return i >= 0 && i < int(m_wheels.size()) ? m_wheels[std::size_t(i)] : kNone;
}

// The pointer stays good because m_wheels is not resized after construction.
ScriptedVehicle::WheelState* ScriptedVehicle::Find(Wheel wheel)
{
    int i = static_cast<int>(wheel);
    if (i >= 0 && i < int(m_wheels.size())) return &m_wheels[std::size_t(i)];
    LogWarning("vehicle", m_objectName + " has no wheel " + std::to_string(i));
    return nullptr;
}

template <class F> void ScriptedVehicle::ForAxle(Axle axle, F&& apply)
{
    for (std::size_t i = 0; i < m_wheels.size(); ++i)
        if (OnAxle(int(i), axle)) apply(m_wheels[i]);
}

void ScriptedVehicle::SetWheelSidewaysSlip(Wheel wheel, float slip)
{
    if (WheelState* w = Find(wheel)) w->slip = slip;
}

void ScriptedVehicle::SetWheelGrounded(Wheel wheel, bool grounded)
{
    if (WheelState* w = Find(wheel)) w->grounded = grounded;
}

// On false, hit is left untouched; on true, only its sidewaysSlip is written.
bool ScriptedVehicle::GetGroundHit(Wheel wheel, WheelHit& hit) const
{
    int i = static_cast<int>(wheel);
    if (i < 0 || i >= int(m_wheels.size()) || !m_wheels[std::size_t(i)].grounded) return false;
    hit.sidewaysSlip = m_wheels[std::size_t(i)].slip;
    return true;
}

void ScriptedVehicle::Teleport(const Vec3& position, const Quat& rotation)
{
    m_position = position;
    m_rotation = rotation;
    // Only the speed is reset; direction, rpm and driver input keep their values.
    m_speedKmh = 0;
}

void ScriptedVehicle::Repair()
{
    m_damage = 0;
    ++m_repairs;
}

void ScriptedVehicle::SetSuspensionDistance(Wheel wheel, float metres)
{
    if (WheelState* w = Find(wheel)) w->travel = metres;
}

void ScriptedVehicle::SetAxleSuspensionDistance(Axle axle, float metres)
{
    ForAxle(axle, [metres](WheelState& w) { w.travel = metres; });
}

void ScriptedVehicle::SetCamber(Axle axle, float degrees)
{
    ForAxle(axle, [degrees](WheelState& w) { w.camber = degrees; });
}

void ScriptedVehicle::SetSpring(Axle axle, float force)
{
    ForAxle(axle, [force](WheelState& w) { w.spring = force; });
}

void ScriptedVehicle::SetDamper(Axle axle, float force)
{
    ForAxle(axle, [force](WheelState& w) { w.damper = force; });
}

void ScriptedVehicle::SetWheelOffset(Wheel wheel, float metres)
{
    if (WheelState* w = Find(wheel)) w->offset = metres;
}

} // namespace sg
