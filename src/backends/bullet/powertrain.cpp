#include "backends/bullet/powertrain.h"

#include <algorithm>
#include <cmath>

namespace sg::bullet {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRpmToRadPerSecond = 2 * kPi / 60;
// Losses between the flywheel and the wheels.
constexpr float kEfficiency = 0.9f;
// Top gear at the rpm limit overshoots the top speed by this much, so the governor, not the
// engine, decides the top speed.
constexpr float kTopGearMargin = 1.08f;
// Pull of a closed throttle, as a share of the maximum torque at the rpm limit.
constexpr float kEngineBraking = 0.12f;
// An automatic shift waits this long after the last one, so gears do not hunt.
constexpr float kMinTimeBetweenShifts = 0.6f;
// A downshift happens when the lower gear would still turn the engine below this share of the
// upshift point.
constexpr float kDownshiftShare = 0.85f;
constexpr float kLimiterCutTime = 0.08f;
constexpr float kTurboTorque = 0.25f;  // extra torque share at full boost
constexpr float kNosTorque = 0.5f;
constexpr float kNosBurnPerSecond = 25;
constexpr float kNosRefillPerSecond = 5;

} // namespace

float Powertrain::Curve(float x)
{
    // Rises from 60 % at idle to the peak at 70 % of the limit, then falls off towards the limit.
    if (x <= 0) return 0.6f;
    if (x <= 0.7f) return 0.6f + 0.4f * std::sin(0.5f * kPi * x / 0.7f);
    if (x <= 1.0f) {
        float over = (x - 0.7f) / 0.3f;
        return 1.0f - 0.35f * over * over;
    }
    return 0;
}

void Powertrain::Fit(const VehicleDesign& design, const VehicleSettings& s)
{
    if (!design.gearRatios.empty()) m_ratios = design.gearRatios;
    m_reverseRatio = design.reverseRatio;
    m_idleRpm = design.idleRpm;
    const float topSpeed = std::max(20.0f, s.maximumSpeed) / 3.6f;
    const float limit = std::max(s.maxEngineRpm, m_idleRpm + 500);
    const float wheelAtTop = topSpeed * kTopGearMargin / std::max(0.05f, design.wheelRadius);
    m_finalDrive = limit * kRpmToRadPerSecond / (wheelAtTop * m_ratios.back());
    m_gear = std::clamp(m_gear, -1, int(m_ratios.size()));
    m_nextGear = m_gear;
}

float Powertrain::Ratio(int gear) const
{
    if (gear < 0) return m_reverseRatio;
    if (gear == 0 || gear > int(m_ratios.size())) return 0;
    return m_ratios[std::size_t(gear - 1)];
}

void Powertrain::SelectGear(int gear)
{
    m_gear = m_nextGear = std::clamp(gear, -1, int(m_ratios.size()));
    m_shiftTimer = 0;
}

void Powertrain::Shift(int gear)
{
    m_nextGear = std::clamp(gear, -1, int(m_ratios.size()));
    m_shiftTimer = kShiftTime;
    m_sinceShift = 0;
}

float Powertrain::Advance(const VehicleSettings& s, const Step& in)
{
    const float dt = in.dt;
    const float limit = std::max(s.maxEngineRpm, m_idleRpm + 500);
    m_sinceShift += dt;
    if (m_shiftTimer > 0) {
        m_shiftTimer -= dt;
        if (m_shiftTimer <= 0) m_gear = m_nextGear;
    }
    if (!in.automatic && in.shift != 0 && m_shiftTimer <= 0) {
        int next = m_gear + in.shift;
        if (next == 0) next = in.shift > 0 ? 1 : -1; // no neutral on the lever
        if (next >= -1 && next <= int(m_ratios.size())) Shift(next);
    }

    float throttle = m_running ? std::clamp(in.throttle, 0.0f, 1.0f) : 0.0f;
    if (m_cutTimer > 0) {
        m_cutTimer -= dt;
        throttle = 0;
    }
    if (m_lastThrottle > 0.3f && throttle < 0.05f && m_rpm > limit * 0.66f) m_sinceLiftedHigh = 0;
    else m_sinceLiftedHigh += dt;
    m_lastThrottle = throttle;

    const bool engaged = m_running && m_shiftTimer <= 0 && Ratio(m_gear) > 0;
    const float wheelEngineRpm = std::abs(in.wheelRpm) * Ratio(m_gear) * m_finalDrive;
    const float launchRpm = m_idleRpm + s.clutchThreshold * (limit - m_idleRpm) * throttle;
    const float freeRpm = m_idleRpm + throttle * (limit - m_idleRpm);
    float target = 0;
    if (!m_running) target = 0;
    else if (!engaged || in.wheelsFree) target = std::max(freeRpm, engaged ? wheelEngineRpm : 0.0f);
    else target = std::max({wheelEngineRpm, launchRpm, m_idleRpm});
    // With the clutch closed the engine turns with the wheels; slipping or open, it follows the
    // throttle as fast as its inertia lets it.
    const bool locked = engaged && !in.wheelsFree && wheelEngineRpm >= launchRpm && wheelEngineRpm >= m_idleRpm;
    if (locked) {
        m_rpm = wheelEngineRpm;
    } else {
        float follow = std::min(1.0f, dt * 0.5f / std::max(0.02f, s.engineInertia));
        m_rpm += (target - m_rpm) * follow;
    }
    m_rpm = std::clamp(m_rpm, 0.0f, limit * 1.02f);
    if (m_running && m_rpm >= limit) {
        if (s.revLimiter) m_cutTimer = kLimiterCutTime;
        throttle = 0;
    }

    const float boostTarget =
        s.turbo && m_running ? kMaxBoost * throttle * std::clamp((m_rpm - 0.3f * limit) / (0.5f * limit), 0.0f, 1.0f) : 0.0f;
    m_boost += (boostTarget - m_boost) * std::min(1.0f, dt * (boostTarget > m_boost ? 1.5f : 4.0f));
    m_nosActive = s.nos && in.nitrous && m_nosLevel > 0 && throttle > 0.1f;
    if (m_nosActive) m_nosLevel = std::max(0.0f, m_nosLevel - kNosBurnPerSecond * dt);
    else m_nosLevel = std::min(100.0f, m_nosLevel + kNosRefillPerSecond * dt);

    if (in.automatic && engaged && m_gear >= 1 && m_sinceShift > kMinTimeBetweenShifts) {
        const float upRpm = std::clamp(s.gearShiftingThreshold, 0.3f, 0.98f) * limit;
        if (m_gear < int(m_ratios.size()) && m_rpm > upRpm && throttle > 0.05f && !in.wheelsFree) {
            Shift(m_gear + 1);
        } else if (m_gear > 1 && wheelEngineRpm * Ratio(m_gear - 1) / Ratio(m_gear) < upRpm * kDownshiftShare) {
            Shift(m_gear - 1);
        }
    }
    if (!engaged || m_shiftTimer > 0) return 0;

    const float toWheels = Ratio(m_gear) * m_finalDrive * kEfficiency;
    const float torque = s.maximumTorque * Curve(m_rpm / limit) * throttle *
                         (1 + kTurboTorque * m_boost / kMaxBoost + (m_nosActive ? kNosTorque : 0.0f));
    float wheelTorque = (m_gear < 0 ? -torque : torque) * toWheels;
    // A closed throttle holds the car back only while the wheels turn the engine.
    if (throttle < 0.05f && locked) {
        float pull = kEngineBraking * s.maximumTorque * (m_rpm / limit) * toWheels;
        wheelTorque -= in.wheelRpm > 0 ? pull : -pull;
    }
    return wheelTorque;
}

} // namespace sg::bullet
