#pragma once
// Engine, gearbox, turbo and nitrous of one car: turns the pedal and the driven wheels' speed into
// torque at the wheels, once per physics step. Plain arithmetic, no physics library.

#include <vector>

#include "platform/kits/vehicle_kit.h"

namespace sg::bullet {

class Powertrain {
public:
    static constexpr float kMaxBoost = 30;  ///< psi
    static constexpr float kShiftTime = 0.2f;

    /// What the car tells the powertrain each step.
    struct Step {
        float dt = 0;
        float throttle = 0;      ///< 0..1, after the fuel cut and the top-speed governor
        float wheelRpm = 0;      ///< driven wheels' rolling speed, rpm, forward positive
        bool wheelsFree = false; ///< driven wheels spin or hang in the air: the engine revs freely
        bool nitrous = false;
        bool automatic = true;
        int shift = 0;           ///< manual gearbox: +1 up, -1 down
    };

    /// Fits the final drive so that top gear at the rpm limit gives a little more than the top
    /// speed; called whenever the top speed or rpm limit changes.
    void Fit(const VehicleDesign& design, const VehicleSettings& settings);
    /// Advances one step; returns the torque at the driven wheels in N·m (positive drives forwards).
    float Advance(const VehicleSettings& settings, const Step& step);

    float Rpm() const { return m_rpm; }
    int Gear() const { return m_shiftTimer > 0 ? 0 : m_gear; }
    /// The gear engaged or being engaged.
    int SelectedGear() const { return m_gear; }
    /// Puts the gearbox in a gear at once (-1 reverse, 1.. forward).
    void SelectGear(int gear);
    float Boost() const { return m_boost; }
    float NosLevel() const { return m_nosLevel; }
    bool NosActive() const { return m_nosActive; }
    /// The rev limiter is cutting the fuel this moment.
    bool LimiterCut() const { return m_cutTimer > 0; }
    /// Seconds since the throttle was last lifted above two thirds of the rpm limit.
    float SinceLiftedHigh() const { return m_sinceLiftedHigh; }
    bool Running() const { return m_running; }
    void SetRunning(bool running) { m_running = running; }
    float FinalDrive() const { return m_finalDrive; }
    /// Torque curve, 0..1 of the maximum, over the share of the rpm limit.
    static float Curve(float rpmShare);

private:
    float Ratio(int gear) const;
    void Shift(int gear);

    std::vector<float> m_ratios{3.4f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f};
    float m_reverseRatio = 3.2f;
    float m_idleRpm = 800;
    float m_finalDrive = 4.0f;
    float m_rpm = 800;
    int m_gear = 1;
    int m_nextGear = 1;
    float m_shiftTimer = 0;
    float m_sinceShift = 10;
    float m_cutTimer = 0;
    float m_boost = 0;
    float m_nosLevel = 100;
    bool m_nosActive = false;
    bool m_running = true;
    float m_lastThrottle = 0;
    float m_sinceLiftedHigh = 10;
};

} // namespace sg::bullet
